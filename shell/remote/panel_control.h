#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <functional>

#include "device/control_change.h"
#include "device/main_dialog.h"
#include "shell/remote/control_request.h"
#include "shell/remote/panel_state.h"
#include "shell/remote/unit_listing.h"

class PanelDialog;

// The running panel as scripts reach it (the one-panel socket, D-Bus): its
// state and its units read from the window's dialog, and changes made
// through the dialog's one entry (MainDialog::apply_change), which moves the
// controls, sends the device exactly those controls' messages and saves
// once. A change that leaves a control as it was sends nothing. A change
// that names a unit (by its id, or the id as shown: unit_text.h) drives it
// first, with its own values and its full resynchronisation; one that names
// a unit neither present nor remembered changes nothing and reads as such
// (PanelState::unit_known). While the device is missing the values still
// change and are saved; the device gets them when it appears.
// Once the window has closed (its dialog deleted) the state reads as none,
// and a change changes nothing and reads as saved. Main thread only.
class PanelControl final : public QObject {
    Q_OBJECT

public:
    // `dialog` is the panel's window's dialog (PanelDialog::of), or none;
    // `quit` ends the panel as Quit does.
    PanelControl(PanelDialog* dialog, std::function<void()> quit, QObject* parent = nullptr);

    PanelState state() const;
    UnitListing units() const;
    // The ids of the units present, as shown (unit_text.h), without their
    // addresses.
    QStringList unit_ids() const;
    // Makes `change` and answers the state after it, with whether it was
    // saved; with Saving::by_caller the save is left to the caller (save()),
    // and `saved` reads false unless there is no dialog.
    PanelState change(const ControlChange& change, MainDialog::Saving saving = MainDialog::Saving::now);
    // Saves what a close saves; true when it was saved or there is no dialog.
    bool save();
    // The same for a request; a quit saves and then ends the panel on the
    // next loop iteration.
    PanelState apply(const ControlRequest& request);
    // The answer line of a socket line (a ControlRequest's, or "units"), or
    // empty when it is no request.
    QByteArray answer(const QByteArray& line);

signals:
    // After any change of the state: the level, the ring, the device's
    // status or the units, whoever made it.
    void changed();

private:
    QPointer<PanelDialog> dialog_;
    std::function<void()> quit_;
};
