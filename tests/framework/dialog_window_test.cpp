/*
 * Checks the defaults a dialog gets when it overrides only open, the moment its host becomes
 * readable, and the order of destruction when it is deleted through DialogWindow. MinimalDialog
 * combines the window interface and the host link through two bases that note their destruction in
 * a journal shared by the tests. That journal is emptied before each test, since every dialog
 * destroyed in an earlier one has written to it.
 */
#include "framework/dialog_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory/memory_window.h"

namespace {

std::vector<std::string> journal;

// Bases that record their destruction, to see where the concrete dialog's
// destruction ends.
struct RecordingWindowBase : DialogWindow {
    RecordingWindowBase() = default;
    ~RecordingWindowBase() override { journal.emplace_back("DialogWindow part"); }
    RecordingWindowBase(const RecordingWindowBase&) = delete;
    RecordingWindowBase& operator=(const RecordingWindowBase&) = delete;
};
struct RecordingLinkBase : HostLink {
    RecordingLinkBase() = default;
    ~RecordingLinkBase() override { journal.emplace_back("HostLink part"); }
    RecordingLinkBase(const RecordingLinkBase&) = delete;
    RecordingLinkBase& operator=(const RecordingLinkBase&) = delete;
};

// A dialog that overrides only `open`, and notes what `host` read while it was
// constructed and opened.
class MinimalDialog : public RecordingWindowBase, public RecordingLinkBase {
public:
    // Reading host here is valid because the bases are constructed before the members, so HostLink
    // has already set it to null.
    MinimalDialog() : host_in_constructor(host) {}
    ~MinimalDialog() override { journal.emplace_back("concrete dialog"); }
    MinimalDialog(const MinimalDialog&) = delete;
    MinimalDialog& operator=(const MinimalDialog&) = delete;
    bool open() override {
        host_in_open = host;
        return true;
    }
    platform::ViewRef host_in_constructor;
    platform::ViewRef host_in_open = nullptr;
};

class DialogWindowTest : public testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        memory::window_reset();
    }
};

TEST_F(DialogWindowTest, OperationsNotOverriddenDoNothing) {
    MinimalDialog dialog;
    DialogWindow& window = dialog;
    // The default close answers true, so it does not stand in the way of closing, while draw and
    // the mouse operations answer false.
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.draw(Point{0, 0}, Rect{0, 0, 10, 10}));
    EXPECT_FALSE(window.mouse_click(1, 3, 4));
    EXPECT_FALSE(window.mouse_click(0, 3, 4));
    EXPECT_FALSE(window.mouse_drag(3, 4));
}

TEST_F(DialogWindowTest, HostIsNoneDuringConstructionAndTheHostViewFromOpenOn) {
    const platform::ViewRef view = memory::window_content_view(memory::make_window({}, nullptr));
    auto* dialog = new MinimalDialog;
    // The host has to be set between construction and open, as open may already use it.
    dialog->host = view;
    DialogWindow* window = dialog;
    ASSERT_TRUE(window->open());
    EXPECT_EQ(dialog->host_in_constructor, nullptr);
    EXPECT_EQ(dialog->host_in_open, view);
    delete window;
}

TEST_F(DialogWindowTest, DeletionThroughTheInterfaceRunsTheConcreteDestructorFirst) {
    DialogWindow* window = new MinimalDialog;
    delete window;
    // The virtual destructor starts at the concrete class. The bases follow in reverse order of
    // declaration, HostLink before DialogWindow.
    EXPECT_EQ(journal, (std::vector<std::string>{"concrete dialog", "HostLink part", "DialogWindow part"}));
}

}  // namespace
