/*
 * Turns a slider's or button's signals into one action sent to a host view, through a link object
 * that the control itself owns.
 */
#include "platform/qt/control_link.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractSlider>
#include <QtWidgets/QCheckBox>

namespace platform::qt {

ControlLink& ControlLink::of(QWidget* control) {
    // A wider search could return the link of another control nested inside this one.
    if (auto* link = control->findChild<ControlLink*>(QString(), Qt::FindDirectChildrenOnly)) return *link;
    return *new ControlLink(control);
}

ControlLink::ControlLink(QWidget* control) : QObject(control), control_(control) {
    if (auto* slider = qobject_cast<QAbstractSlider*>(control)) {
        connect(slider, &QAbstractSlider::valueChanged, this, &ControlLink::user_changed);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        connect(button, &QAbstractButton::clicked, this, [this, button] {
            // Mixed is a state only code sets; the user's click leaves it for good.
            auto* checkbox = qobject_cast<QCheckBox*>(button);
            // With tristate left on, later clicks would cycle checked, unchecked, mixed and so
            // bring the mixed state back.
            if (checkbox != nullptr && checkbox->checkState() != Qt::PartiallyChecked) checkbox->setTristate(false);
            user_changed();
        });
    }
}

void ControlLink::set_target(QWidget* target) { target_ = HostView::of(target); }

void ControlLink::set_action(Action action) { action_ = action; }

// A target that has been destroyed reads as null here, and send_action then does nothing.
void ControlLink::user_changed() { send_action(target_, action_, control_); }

}  // namespace platform::qt
