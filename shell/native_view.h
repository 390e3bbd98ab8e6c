#pragma once

#include <QtCore/QObject>
#include <QtWidgets/QWidget>

#include "shell/dialog_host.h"

// The host view of a dialog made of the interface file's own controls, which
// draw themselves and take their own mouse input: it forwards the controls'
// actions and the timers' ticks to the framework's thunks, and neither
// drawing nor the mouse. The interface file places it as the window's central
// widget, with the controls as its direct children. Main thread only, except
// dummy_thread. The actions it answers are those of platform/qt/qt_actions.h.
class NativeView : public QWidget {
    Q_OBJECT

public:
    NativeView(QWidget* parent, DialogHost::DialogFactory make_dialog);

    DialogWindow* dialog() const { return host_.dialog(); }

    // Called once by the interface loader when the file has been loaded.
    Q_INVOKABLE void awake_from_interface();
    // As the window's delegate, when the window is about to close.
    Q_INVOKABLE void window_will_close(QObject* window);

    // `sender` is the control: fires its binding with the control's value.
    Q_INVOKABLE void widget_thunk(QObject* sender);
    // `sender` is the QTimer: counts the tick and fires its Timer.
    Q_INVOKABLE void timer_thunk(QObject* sender);
    // Runs on a detached thread and does nothing: having run is its purpose.
    Q_INVOKABLE void dummy_thread(QObject* sender);

private:
    DialogHost host_;
};
