/*
 * Filters the window's close events: a close is either swallowed after the callback hid the
 * window, or let through once and reported.
 */
#include "shell/desktop/close_to_background.h"

#include <QtCore/QEvent>

#include <utility>

CloseToBackground::CloseToBackground(QWidget* window, std::function<bool()> hidden_instead,
                                     std::function<void()> closed)
    : QObject(window), window_(window), hidden_instead_(std::move(hidden_instead)), on_closed_(std::move(closed)) {
    window->installEventFilter(this);
}

bool CloseToBackground::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_ || event->type() != QEvent::Close || closed_) return false;
    if (!closing_ && hidden_instead_ && hidden_instead_()) {
        // Returning true keeps the event from the window; ignoring it tells Qt that the close was
        // refused.
        event->ignore();
        return true;
    }
    // Set before the callback, so a close sent from within it passes straight through and does not
    // report twice.
    closed_ = true;
    if (on_closed_) on_closed_();
    return false;
}
