#pragma once

#include <QtWidgets/QWidget>

#include "shell/window/dialog_view.h"

// The host view of a dialog made of the interface file's own controls, which
// draw themselves and take their own mouse input: it forwards the controls'
// actions and the timers' ticks to the framework's thunks (DialogView), and
// neither drawing, the mouse nor menu items. Unflipped. The interface file
// places it as the window's central widget, with the controls as its direct
// children. Main thread only, except dummy_thread.
class NativeView : public DialogView {
    Q_OBJECT

public:
    NativeView(QWidget* parent, DialogHost::DialogFactory make_dialog);
};
