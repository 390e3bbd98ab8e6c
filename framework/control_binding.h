#pragma once

#include "framework/callback.h"
#include "framework/component.h"
#include "framework/dialog_window.h"
#include "platform/window_services.h"

// Joins the control that carries a view tag in the dialog's host view to this
// binding's callback: every action of the control fires the binding with the
// control's int value. Made in the dialog's `open` (it reads `host`), owned by
// the dialog as a Component. Main thread only.
class ControlBinding : public Component, public Trigger {
public:
    // Finds the control tagged `tag` in `owner.host`, stores this binding's
    // address in its cell and aims its action at the host's widget thunk. With
    // no such view the binding is unbound: `control` is none and it never
    // fires, reads 0 and drops what is written to it.
    ControlBinding(const HostLink& owner, int tag);
    ControlBinding(const ControlBinding&) = delete;
    ControlBinding& operator=(const ControlBinding&) = delete;
    // Clears the control's represented object while it still holds this
    // binding, so a later action of the control does nothing; the control's
    // target and action are left as they are.
    ~ControlBinding() override;

    // The bound control, or none; not retained.
    const platform::ViewRef control;
};
