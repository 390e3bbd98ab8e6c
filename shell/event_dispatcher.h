#pragma once

#include <QtCore/QObject>
#include <QtWidgets/QWidget>

// A view that answers the window system's actions (platform/qt/qt_actions.h)
// with the framework's thunks (framework/thunks.h): a control's change, a
// timer's tick, a menu item's choice. Main thread only, except dummy_thread.
class EventDispatcher : public QWidget {
    Q_OBJECT

public:
    explicit EventDispatcher(QWidget* parent = nullptr);

    // `sender` is the control, a QWidget.
    Q_INVOKABLE void widget_thunk(QObject* sender);
    // `sender` is the QTimer.
    Q_INVOKABLE void timer_thunk(QObject* sender);
    // `sender` is the QAction.
    Q_INVOKABLE void menu_thunk(QObject* sender);
    // Runs on a detached thread and does nothing: having run is its purpose.
    Q_INVOKABLE void dummy_thread(QObject* sender);
};
