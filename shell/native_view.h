#pragma once

#include <QtCore/QObject>

#include <functional>
#include <memory>

#include "framework/dialog_window.h"
#include "platform/window_services.h"
#include "shell/event_dispatcher.h"

// The host view of one dialog: the interface file's NativeView, the central
// widget of the window, the controls its direct children. Woken by the
// interface loader, it makes its dialog, opens it and becomes its window's
// delegate; it paints the dialog under the controls, hands it the mouse in
// its own y-up coordinates (whole points, truncated toward zero), and closes
// and deletes it when the window closes. A dialog that fails to open is
// deleted unclosed and ends the application. Main thread only.
class NativeView : public EventDispatcher {
    Q_OBJECT

public:
    // Makes the view's dialog, its host already set to `host`.
    using DialogFactory = std::function<std::unique_ptr<DialogWindow>(platform::ViewRef host)>;

    NativeView(QWidget* parent, DialogFactory make_dialog);
    ~NativeView() override;

    // The dialog while it is open; none before waking and after closing.
    DialogWindow* dialog() const { return dialog_.get(); }

    Q_INVOKABLE void awake_from_interface();
    Q_INVOKABLE void window_will_close(QObject* window);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void close_dialog();
    Point point_of(QMouseEvent* event);

    DialogFactory make_dialog_;
    std::unique_ptr<DialogWindow> dialog_;
};
