#pragma once

#include <QtCore/QObject>
#include <QtCore/QRectF>
#include <QtWidgets/QWidget>

#include "shell/dialog_host.h"

// The host view of a dialog that draws its own content and takes the mouse:
// it forwards drawing, presses, releases and drags (left button), timer ticks
// and menu choices, and asks its window for mouse-moved events (which it then
// ignores). Its coordinates are flipped: the origin at its top-left corner, y
// growing downward, in whole points truncated toward zero. It answers no
// control actions. Main thread only, except dummy_thread.
class EventDispatcher : public QWidget {
    Q_OBJECT

public:
    EventDispatcher(QWidget* parent, DialogHost::DialogFactory make_dialog);

    DialogWindow* dialog() const { return host_.dialog(); }

    // The dialog's dirty rectangle for a region to redraw: origin and size
    // each truncated toward zero.
    static Rect dirty_rect(const QRectF& region);

    Q_INVOKABLE void awake_from_interface();
    Q_INVOKABLE void window_will_close(QObject* window);

    // `sender` is the QTimer: counts the tick and fires its Timer.
    Q_INVOKABLE void timer_thunk(QObject* sender);
    // `sender` is the QAction: fires its Trigger with the item's tag.
    Q_INVOKABLE void menu_thunk(QObject* sender);
    // Runs on a detached thread and does nothing: having run is its purpose.
    Q_INVOKABLE void dummy_thread(QObject* sender);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    DialogHost host_;
};
