#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include "platform/qt/qt_application_delegate.h"

// The application's delegate: the application ends with its window, and the
// application menu's items do their work (actions found by object name):
//   actionAbout  a box with the bundle's name and version
//   actionHide   minimises the window
//   actionQuit   application_terminate, which closes the window first
//   actionHelp   a box saying no help is available
// When the loop ends with the window still open, it is closed, so the dialog
// saves its settings on every way out.
class AppDelegate final : public platform::qt::ApplicationDelegate {
public:
    bool should_terminate_after_last_window_closed() override { return true; }
    void did_finish_launching(QWidget* window) override;
    void will_terminate() override;

private:
    QPointer<QWidget> window_;
};
