#pragma once

#include <QtCore/QObject>
#include <QtWidgets/QWidget>

#include <functional>

// What closing the panel's window does. While a system tray shows the panel's
// icon, the close button (and the window manager's close) hides the window
// instead: `hide_instead` runs and the window's dialog never hears of the
// close, so the panel keeps the device in step with no window. Without a tray
// (GNOME without a tray extension, say), or once `let_close` was called (Quit,
// the termination signals, the end of the session), the close goes on as
// ever, and `closed` runs just before the dialog closes and saves.
//
// An event filter of the window: it must be installed after the dialog's own
// close watcher (the window's delegate), so that it sees the close first.
// Main thread only.
class CloseToTray final : public QObject {
    Q_OBJECT

public:
    CloseToTray(QWidget* window, std::function<bool()> tray_available, std::function<void()> hide_instead,
                std::function<void()> closed);

    // From now on a close closes.
    void let_close() { closing_ = true; }
    // Whether the window has really closed.
    bool closed() const { return closed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    std::function<bool()> tray_available_;
    std::function<void()> hide_instead_;
    std::function<void()> on_closed_;
    bool closing_ = false;
    bool closed_ = false;
};
