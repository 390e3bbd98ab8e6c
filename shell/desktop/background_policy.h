#pragma once

// What closing the window, a launch with --hidden and a tray that goes away
// lead to, from the "Keep Running in the Background" choice (on by default)
// and whether a system tray shows the panel's icon. Plain decisions, no
// state of the desktop: the callers find out what is there.
//
// - On, closing the window hides it, in the tray where there is one and in
//   the background otherwise: the panel keeps the device in step, and a later
//   launch shows the window again. --hidden starts with no window, tray or
//   not; a tray that comes late never shows it.
// - Off, closing the window ends the panel, tray or not (the tray's own menu
//   still hides and shows the window). --hidden hides the window only where a
//   tray shows the icon at launch, and a tray that goes away while the window
//   is hidden shows it: off means the panel never runs with nothing on
//   screen.
// - Quit (the menus' item, --quit, the termination signals, the end of the
//   session) always ends the panel.
class BackgroundPolicy final {
public:
    enum class Close {
        hide_in_tray,        // the window hides; the tray's icon brings it back
        hide_in_background,  // the window hides; a launch brings it back
        close,               // the window closes and the panel ends
    };

    explicit BackgroundPolicy(bool keep_running) : keep_running_(keep_running) {}

    bool keep_running() const { return keep_running_; }
    void set_keep_running(bool on) { keep_running_ = on; }

    Close on_close(bool tray_shown, bool quitting) const;
    // Whether the window shows at launch.
    bool show_at_launch(bool hidden_asked, bool tray_shown) const;
    // Whether a hidden window shows because the tray went away.
    bool show_when_tray_goes() const { return !keep_running_; }

private:
    bool keep_running_;
};
