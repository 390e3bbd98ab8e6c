#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "device/main_dialog.h"
#include "platform/memory/memory_midi.h"
#include "platform/memory/memory_window.h"
#include "tests/support/repeated.h"
#include "tests/support/thunk_host.h"

namespace test_support {

// The panel's window on a 960 x 778 visible screen: a host view answering
// through the framework's thunks, with the slider (tag 10) and the checkbox
// (tag 20) as its direct subviews. The dialog is deleted through its
// DialogWindow interface, as the host view deletes it.
class PanelTest : public testing::Test {
protected:
    static constexpr const char* step_down = "B0 0C 00";
    static constexpr const char* step_up = "B0 0C 01";
    static constexpr const char* ring_off = "B0 0C 02";
    static constexpr const char* ring_on = "B0 0C 03";

    void SetUp() override {
        memory::midi_reset();
        memory::window_reset();
        screen = memory::make_screen({{0, 0}, {960, 800}}, {{0, 0}, {960, 778}});
        window = memory::make_window({{0, 0}, {368, 136}}, screen);
        host = memory::window_content_view(window);
        answer_with_thunks(host);
    }

    void add_controls() {
        slider = memory::make_view(host, memory::ControlKind::slider, 10, {200, 20});
        checkbox = memory::make_view(host, memory::ControlKind::checkbox, 20, {80, 20});
    }

    MainDialog& open_dialog() {
        auto* made = new MainDialog;
        dialog.reset(made);
        made->host = host;
        EXPECT_TRUE(dialog->open());
        return *made;
    }

    MainDialog& main_dialog() { return static_cast<MainDialog&>(*dialog); }

    // True when every direct subview of the host reads `enabled`.
    bool all_subviews(bool enabled) const {
        for (int i = 0; i < platform::view_subview_count(host); ++i) {
            if (platform::view_is_enabled(platform::view_subview_at(host, i)) != enabled) return false;
        }
        return true;
    }

    static Messages sent() { return memory::midi_sent_messages(); }

    platform::ScreenRef screen = nullptr;
    platform::WindowRef window = nullptr;
    platform::ViewRef host = nullptr;
    platform::ViewRef slider = nullptr;
    platform::ViewRef checkbox = nullptr;
    std::unique_ptr<DialogWindow> dialog;
};

}  // namespace test_support
