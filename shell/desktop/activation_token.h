#pragma once

#include <QtCore/QByteArray>

class QWidget;

// The launcher's activation token, which lets a compositor or window manager
// that prevents focus stealing accept that a second launch brings the running
// panel's window to the front: XDG_ACTIVATION_TOKEN under Wayland
// (xdg-activation), DESKTOP_STARTUP_ID under X11 (startup notification,
// whose "_TIME<n>" part is the user's launch time). A second launch passes it
// on with its request ("raise TOKEN"). Main thread only.
namespace activation_token {

// A token this request can carry: printable ASCII (spaces allowed), no
// more than this many bytes.
inline constexpr int max_length = 120;

// The launcher's token from the environment, XDG_ACTIVATION_TOKEN first;
// empty when there is none or it cannot be carried.
QByteArray from_environment();

bool is_carried(const QByteArray& token);

// Hands `token` to the window system as the window is activated: under
// Wayland it becomes XDG_ACTIVATION_TOKEN, which Qt hands to the compositor
// with the window's next surface (a hidden window about to be shown), to be
// called before the window is shown; under X11 the shown window gets it as
// its _NET_STARTUP_ID, asks the window manager for activation as of the
// launch's time, and ends the launcher's startup notification, to be called
// after the window is shown. Nothing on other platforms or for an empty token.
void hand_over(const QByteArray& token, QWidget* window);

// Whether the window system may leave a window shown on request behind
// others: a Wayland compositor gives it the focus only for a token it accepts,
// and some (weston 10) implement no activation at all.
bool raise_may_be_refused();

}  // namespace activation_token
