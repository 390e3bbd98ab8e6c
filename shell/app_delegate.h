#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

#include "platform/qt/qt_application_delegate.h"
#include "shell/single_instance.h"
#include "shell/termination_signals.h"

// The application's delegate. The application ends when its last window has
// closed. The application menu's items (actions found by object name):
//   actionQuit   closes the window exactly as its close button does, so the
//                settings are saved and the application then ends
//   actionHide   minimises the window
//   actionAbout  a box with the application's name and version
//   actionHelp   a short text on what the panel does and which device it
//                looks for
// SIGINT, SIGTERM and SIGHUP close the window the same way. When the loop
// ends with the window still open, it is closed, so the settings are saved on
// every way out. One panel runs per user session: a later launch brings this
// window to the front and ends before it loads anything (SingleInstance).
class AppDelegate final : public platform::qt::ApplicationDelegate {
public:
    bool should_finish_launching() override;
    bool should_terminate_after_last_window_closed() override { return true; }
    void did_finish_launching(QWidget* window) override;
    void will_terminate() override;

    // The texts of the About and Help boxes.
    static QString about_text();
    static QString help_text();

private:
    QPointer<QWidget> window_;
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<TerminationSignals> signals_;
};
