#pragma once

class PanelTray;

// What the panel tells the user when its window goes out of sight while it
// keeps running, on stderr and where the user looks: from the tray's icon
// when the window hides in the tray; as a desktop notification
// (desktop_notification.h) when there is no tray to find it in, saying how to
// get the window back (launch the panel again) and how to end the panel.
// Hiding in the tray and hiding in the background are each told the first
// time ever (the settings file keeps `told_tray` and `told_background`, 1 once
// told); the tray going away, at most once per run. Main thread only.
class HiddenWindowNotices final {
public:
    // The window hid in the tray; `tray` (if any) shows the message.
    void hidden_in_tray(PanelTray* tray);
    // The window hid, or started hidden, with no tray to show the icon.
    void hidden_in_background();
    // The tray went away while the window was hidden.
    void tray_gone();

private:
    bool told_tray_ = false;
    bool told_background_ = false;
    bool told_tray_gone_ = false;
};
