/*
 * Filters the window's close events, asking at each one whether a tray is there: if so the close
 * is swallowed and the window hidden, otherwise it is reported once and goes on.
 */
#include "shell/desktop/close_to_tray.h"

#include <QtCore/QEvent>

#include <utility>

CloseToTray::CloseToTray(QWidget* window, std::function<bool()> tray_available, std::function<void()> hide_instead,
                         std::function<void()> closed)
    : QObject(window),
      window_(window),
      tray_available_(std::move(tray_available)),
      hide_instead_(std::move(hide_instead)),
      on_closed_(std::move(closed)) {
    window->installEventFilter(this);
}

bool CloseToTray::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_ || event->type() != QEvent::Close || closed_) return false;
    // After let_close the tray is not even asked; an empty tray_available counts as no tray.
    if (!closing_ && tray_available_ && tray_available_()) {
        event->ignore();
        if (hide_instead_) hide_instead_();
        return true;
    }
    // Set before the callback runs, so that a nested close cannot run it a second time.
    closed_ = true;
    if (on_closed_) on_closed_();
    return false;
}
