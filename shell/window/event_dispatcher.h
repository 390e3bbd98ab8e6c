#pragma once

#include <QtCore/QRectF>
#include <QtWidgets/QWidget>

#include "shell/window/dialog_view.h"

// The host view of a dialog that draws its own content and takes the mouse:
// it forwards drawing, presses, releases and drags (left button), and
// (DialogView) timer ticks and menu choices, and asks its window for
// mouse-moved events (which it then ignores). Its coordinates are flipped: the
// origin at its top-left corner, y growing downward, in whole points truncated
// toward zero. It answers no control actions. Main thread only, except
// dummy_thread.
//
// The panel's own window does not use it: that window is built from the
// interface file's controls, in a NativeView. It is there for a dialog that
// draws itself (a WidgetDialog with a background and widgets), which an
// interface file may name by this class; the window services' contract
// tests it on Qt.
class EventDispatcher : public DialogView {
    Q_OBJECT

public:
    EventDispatcher(QWidget* parent, DialogHost::DialogFactory make_dialog);

    // The dialog's dirty rectangle for a region to redraw: origin and size
    // each truncated toward zero.
    static Rect dirty_rect(const QRectF& region);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};
