// The contract's driver for the in-memory window system: its own calls for
// acting as the user, a manual clock for the loop.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/memory/memory_window.h"
#include "tests/platform/window_services_driver.h"

namespace contract {
namespace {

// The host's action handler feeds received_, and the memory backend's draw log together with
// colours_ answers painted_colour. The handler holds a bare `this`, so no action may reach a host
// after its driver is destroyed.
class MemoryWindowDriver final : public WindowDriver {
public:
    // screen_ is the first member, so the world is reset before the other members are built, and
    // every host opens on the new screen.
    MemoryWindowDriver() : screen_(empty_world_with_screen()) {}

    platform::ViewRef make_host(platform::FloatSize size, bool flipped) override {
        platform::ViewRef host = memory::window_content_view(memory::make_window({{0, 0}, size}, screen_));
        memory::set_view_flipped(host, flipped);
        memory::set_action_handler(host, [this](platform::Action action, void* sender) {
            // Only a widget_thunk sender is read as a view; for other actions, a chosen menu
            // item's among them, the sender is not a view and 0 is recorded. The value is read
            // while the action arrives, because a later step would change it.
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
            // The slider leaves the switch to get its range below, and the function still returns
            // a view on each path.
            case ViewKind::slider: break;
        }
        platform::ViewRef slider = memory::make_view(parent, memory::ControlKind::slider, tag);
        platform::control_set_max_value(slider, 32);
        return slider;
    }

    const std::vector<Received>& received() const override { return received_; }

    void user_step(platform::ViewRef slider, int steps) override {
        // Each step reads the value again and moves it by one, so a slider at 10 given -3 is asked
        // for 9, then 8, then 7. With 0 steps the direction comes out as -1, but the loop ends
        // before using it.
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
        // The ten seconds are on the manual clock, so a count that never comes fails after about
        // 10,000 advances of a millisecond, without real waiting. received_ is never emptied here:
        // count is the total since the driver was made, not the number still to come.
        const double end = memory::clock_now() + 10.0;
        while (received_.size() < count && memory::clock_now() < end) memory::advance_clock(0.001);
        return received_.size() >= count;
    }

    void run_for(double seconds) override { memory::advance_clock(seconds); }

    void stored_by_earlier_run(const char* key, std::string_view text) override {
        // The text goes into the store before the next run begins, so that run finds it already
        // there.
        memory::prefs_store(key, text);
        memory::prefs_start_next_run();
    }

    void start_next_run() override { memory::prefs_start_next_run(); }

    // What the shell's drawing host does, played on the memory backend: each
    // paint draws with the host's focus, and the mouse goes straight to the
    // dialog.
    void make_drawing_host(platform::FloatSize size, std::unique_ptr<WidgetDialog> dialog) override {
        // Going through make_host means actions sent to the drawing host are recorded like those
        // of any other host.
        drawing_host_ = make_host(size, true);
        dialog_ = std::move(dialog);
        // The dialog gets its host before open(), so whatever open() does can already rely on it.
        dialog_->host = drawing_host_;
        dialog_->open();
    }

    platform::ImageRef make_image(platform::FloatSize size, std::uint32_t colour) override {
        const platform::ImageRef image = memory::make_image(size);
        // painted_colour looks images up here with at(), which throws for an image that did not
        // come from make_image.
        colours_[image] = colour;
        return image;
    }

    void paint(const Rect& region) override {
        // The draw log keeps growing over paints, so its length beforehand marks where this
        // paint's draws begin.
        painted_from_ = memory::image_draws().size();
        painted_region_ = region;
        // painted_colour accepts only draws logged with this host in focus, so the dialog has to
        // draw between the lock and the unlock.
        platform::view_lock_focus(drawing_host_);
        dialog_->draw({0, 0}, region);
        platform::view_unlock_focus(drawing_host_);
    }

    // The last draw into the host that covers `at`, inside the painted region
    // (the window system clips a paint to it).
    std::optional<std::uint32_t> painted_colour(Point at) const override {
        if (!contains(painted_region_.x, painted_region_.y, painted_region_.width, painted_region_.height, at)) {
            return std::nullopt;
        }
        const std::vector<memory::ImageDraw>& draws = memory::image_draws();
        // Later draws cover earlier ones, so the search runs backwards. The index stays one ahead
        // because it is unsigned: with painted_from_ 4 and 7 draws logged, it looks at draws 6, 5
        // and 4.
        for (std::size_t i = draws.size(); i > painted_from_; --i) {
            const memory::ImageDraw& draw = draws[i - 1];
            const platform::FloatRect& to = draw.destination;
            if (draw.focused_view != drawing_host_ ||
                !contains(to.origin.x, to.origin.y, to.size.width, to.size.height, at)) {
                continue;
            }
            return colours_.at(draw.image);
        }
        return std::nullopt;
    }

    void user_press(Point at) override { dialog_->mouse_click(1, at.x, at.y); }
    void user_drag(Point to) override { dialog_->mouse_drag(to.x, to.y); }
    void user_release(Point at) override { dialog_->mouse_click(0, at.x, at.y); }

private:
    // The left and top edges belong to the rectangle, the right and bottom do not: x 0 with width
    // 10 takes 9.5 but not 10. Adjoining rectangles therefore never both claim a point, and an
    // empty one claims none.
    static bool contains(double x, double y, double width, double height, Point at) {
        return at.x >= x && at.y >= y && at.x < x + width && at.y < y + height;
    }

    // A fresh world holding one 1280 x 720 screen, its visible frame the whole.
    static platform::ScreenRef empty_world_with_screen() {
        // The reset comes first, or it would sweep away the screen just made.
        memory::window_reset();
        return memory::make_screen({{0, 0}, {1280, 720}}, {{0, 0}, {1280, 720}});
    }

    platform::ScreenRef screen_;
    std::vector<Received> received_;
    platform::ViewRef drawing_host_ = nullptr;
    std::unique_ptr<WidgetDialog> dialog_;
    std::map<platform::ImageRef, std::uint32_t> colours_;
    std::size_t painted_from_ = 0;
    Rect painted_region_;
};

}  // namespace

std::unique_ptr<WindowDriver> make_window_driver() { return std::make_unique<MemoryWindowDriver>(); }

}  // namespace contract
