// The contract's driver for the in-memory window system: its own calls for
// acting as the user, a manual clock for the loop.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/memory/memory_window.h"
#include "tests/platform/window_services_driver.h"

namespace contract {
namespace {

class MemoryWindowDriver final : public WindowDriver {
public:
    // Building a driver wipes the window system's shared state, so references taken under an
    // earlier driver must not be used afterwards.
    MemoryWindowDriver() : screen_(empty_world_with_screen()) {}

    platform::ViewRef make_host(platform::FloatSize size, bool flipped) override {
        platform::ViewRef host = memory::window_content_view(memory::make_window({{0, 0}, size}, screen_));
        memory::set_view_flipped(host, flipped);
        // The handler captures `this`, so the driver must outlive any action sent to the host.
        memory::set_action_handler(host, [this](platform::Action action, void* sender) {
            // Only a widget action has a view as its sender. For timers and menu items the cast
            // would be wrong, so they record 0. The value is read now because the control may have
            // changed by the time a test looks at it.
            const int value = action == platform::Action::widget_thunk
                                  ? platform::control_int_value(static_cast<platform::ViewRef>(sender))
                                  : 0;
            received_.push_back({action, sender, value});
        });
        return host;
    }

    platform::ViewRef add_view(platform::ViewRef parent, ViewKind kind, int tag) override {
        switch (kind) {
            case ViewKind::view: return memory::make_view(parent, memory::ControlKind::view, tag);
            case ViewKind::checkbox: return memory::make_view(parent, memory::ControlKind::checkbox, tag);
            case ViewKind::slider: break;
        }
        // Only the slider reaches this point, since the other kinds returned above; it needs its
        // range set to end at 32.
        platform::ViewRef slider = memory::make_view(parent, memory::ControlKind::slider, tag);
        platform::control_set_max_value(slider, 32);
        return slider;
    }

    const std::vector<Received>& received() const override { return received_; }

    void user_step(platform::ViewRef slider, int steps) override {
        // The sign gives the direction: for -3 the counter runs 0, -1, -2 and stops at -3, three
        // steps down. For 0 the loop ends at once, whatever `step` is. The value is read again
        // before each step, so every step starts from what the control really holds.
        const int step = steps > 0 ? 1 : -1;
        for (int i = 0; i != steps; i += step)
            memory::user_set_value(slider, platform::control_int_value(slider) + step);
    }

    void user_click(platform::ViewRef checkbox) override { memory::user_click(checkbox); }

    platform::MenuItemRef make_menu_item(int tag, void* represented, platform::ViewRef target) override {
        return memory::make_menu_item(tag, represented, target, platform::Action::menu_thunk);
    }

    void user_choose(platform::MenuItemRef item) override { memory::user_choose(item); }

    bool run_until_received(std::size_t count) override {
        // Ten seconds on the manual clock, passed in steps of a millisecond, so a wait for
        // something that never comes ends without real waiting.
        const double end = memory::clock_now() + 10.0;
        while (received_.size() < count && memory::clock_now() < end) memory::advance_clock(0.001);
        // One step of the clock can deliver several actions, so the count may be passed and not
        // just met.
        return received_.size() >= count;
    }

    void run_for(double seconds) override { memory::advance_clock(seconds); }

    void stored_by_earlier_run(const char* key, std::string_view text) override {
        // Store first, then begin the next run, so that the value counts as left by the run
        // before.
        memory::prefs_store(key, text);
        memory::prefs_start_next_run();
    }

    void start_next_run() override { memory::prefs_start_next_run(); }

private:
    // A fresh world holding one 1280 x 720 screen, its visible frame the whole.
    static platform::ScreenRef empty_world_with_screen() {
        // The reset comes first so that the screen belongs to the new world.
        memory::window_reset();
        return memory::make_screen({{0, 0}, {1280, 720}}, {{0, 0}, {1280, 720}});
    }

    platform::ScreenRef screen_;
    std::vector<Received> received_;
};

}  // namespace

std::unique_ptr<WindowDriver> make_window_driver() { return std::make_unique<MemoryWindowDriver>(); }

}  // namespace contract
