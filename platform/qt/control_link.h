#pragma once

#include <QtCore/QMetaMethod>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include "platform/window_services.h"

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

    void set_target(QObject* target);
    void set_action(Action action);

private:
    explicit ControlLink(QWidget* control);
    void user_changed();
    void resolve();

    QWidget* control_;
    QPointer<QObject> target_;
    Action action_ = Action::none;
    QMetaMethod method_;  // target_'s method for action_, or invalid
};

}  // namespace platform::qt
