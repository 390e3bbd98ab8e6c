#pragma once

#include "platform/qt/host_view.h"
#include "shell/window/dialog_host.h"

// What both host views answer the window system, written once: the view
// wakes its DialogHost, passes its window's close to it and the timers' ticks
// to the framework's thunk, and answers the controls' actions or the menu
// items' as its kind says. Main thread only, except dummy_thread.
class DialogView : public platform::qt::HostView {
    Q_OBJECT

public:
    DialogWindow* dialog() const { return host_.dialog(); }
    // What the dialog would save when its window closes, saved now (the
    // window hides instead of closing).
    void save_dialog() { host_.save(); }

    void awake_from_interface() override;
    void window_will_close(platform::WindowRef window) override;
    // Fires the control's binding with the control's value (controls kind).
    void widget_thunk(platform::ViewRef control) override;
    // Counts the tick and fires its Timer.
    void timer_thunk(platform::TimerRef timer) override;
    // Fires the item's Trigger with the item's tag (drawing kind).
    void menu_thunk(platform::MenuItemRef item) override;
    // Does nothing: having run is its purpose.
    void dummy_thread() override {}
    bool is_flipped() const override { return kind_ == Kind::drawing; }

protected:
    enum class Kind {
        controls,  // a dialog of the interface file's controls: their actions, unflipped
        drawing,   // a dialog that draws and takes the mouse: menu items, flipped, mouse-moved events
    };

    DialogView(QWidget* parent, Kind kind, DialogHost::DialogFactory make_dialog);

private:
    Kind kind_;
    DialogHost host_;
};
