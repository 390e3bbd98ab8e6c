#pragma once

#include <QtCore/QObject>
#include <QtWidgets/QWidget>

#include <functional>

// What closing the panel's window does. At each close by the user (the close
// button, the window manager's close), `hidden_instead` runs first: when it
// hid the window instead (into the tray or the background, as
// BackgroundPolicy decides) it answers true, and the window's dialog never
// hears of the close, so the panel keeps the device in step with no window.
// Otherwise, and always once `let_close` was called (Quit, the termination
// signals, the end of the session), the close goes on as ever, and `closed`
// runs just before the dialog closes and saves.
//
// An event filter of the window: it must be installed after the dialog's own
// close watcher (the window's delegate), so that it sees the close first.
// Main thread only.
class CloseToBackground final : public QObject {
    Q_OBJECT

public:
    CloseToBackground(QWidget* window, std::function<bool()> hidden_instead, std::function<void()> closed);

    // From now on a close closes.
    void let_close() { closing_ = true; }
    // Whether the window has really closed.
    bool closed() const { return closed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    std::function<bool()> hidden_instead_;
    std::function<void()> on_closed_;
    bool closing_ = false;
    bool closed_ = false;
};
