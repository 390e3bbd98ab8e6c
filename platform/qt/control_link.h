#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include "platform/qt/host_view.h"

namespace platform::qt {

// A control's target and action. It lives as a child object of the control
// (not a widget, so never a subview) and sends the action, the control as
// sender, once per change the user makes:
//   QAbstractSlider: each valueChanged (a drag step, an arrow or page key, a
//     wheel step, a click on the groove);
//   QAbstractButton: each clicked (a click, Space); a checkbox left mixed by
//     code turns on and stops offering the mixed state.
// Values and ranges set through window_services.h block the control's signals,
// so code sends nothing; a value set on the QWidget directly would send.
class ControlLink final : public QObject {
    Q_OBJECT

public:
    // The control's link, made on first use.
    static ControlLink& of(QWidget* control);

    // A target that is not a HostView is sent nothing.
    void set_target(QWidget* target);
    void set_action(Action action);

private:
    explicit ControlLink(QWidget* control);
    void user_changed();

    QWidget* control_;
    QPointer<HostView> target_;
    Action action_ = Action::none;
};

}  // namespace platform::qt
