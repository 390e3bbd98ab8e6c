/*
 * Reads and changes the running panel for the D-Bus interface and for the socket's lines. A line
 * goes from answer() through ControlRequest::from_line() and apply() to change(), which calls the
 * dialog's apply_change(); the reply is made from the state read back afterwards. Either the
 * window or the dialog in it may be absent, so both are looked up at each call, and without them
 * the methods give default values and change nothing.
 */
#include "shell/remote/panel_control.h"

#include <QtCore/QMetaObject>
#include <QtCore/QString>

#include <utility>

#include "device/main_dialog.h"
#include "device/unit_list.h"
#include "shell/remote/unit_listing.h"
#include "shell/window/panel_dialog.h"
#include "shell/window/unit_text.h"

PanelControl::PanelControl(PanelDialog* dialog, std::function<void()> quit, QObject* parent)
    : QObject(parent), dialog_(dialog), quit_(std::move(quit)) {
    // Signal to signal: a change in the window is passed on as this object's own.
    if (dialog != nullptr) connect(dialog, &PanelDialog::changed, this, &PanelControl::changed);
}

PanelState PanelControl::state() const {
    PanelState state;
    const MainDialog* dialog = dialog_ == nullptr ? nullptr : dialog_->dialog();
    if (dialog == nullptr) return state;
    state.set_values(dialog->mix(), dialog->ring());
    state.set_status(dialog->status());
    state.set_units(dialog->units(), dialog->driven_unit());
    return state;
}

UnitListing PanelControl::units() const {
    const MainDialog* dialog = dialog_ == nullptr ? nullptr : dialog_->dialog();
    return dialog == nullptr ? UnitListing() : UnitListing::of(*dialog);
}

QStringList PanelControl::unit_ids() const {
    const MainDialog* dialog = dialog_ == nullptr ? nullptr : dialog_->dialog();
    QStringList ids;
    if (dialog == nullptr) return ids;
    for (int i = 0; i < dialog->units().count(); ++i) ids << unit_text::shown(dialog->units()[i].id);
    return ids;
}

PanelState PanelControl::change(const ControlChange& asked, MainDialog::Saving saving) {
    MainDialog* dialog = dialog_ == nullptr ? nullptr : dialog_->dialog();
    if (dialog == nullptr) return state();
    ControlChange change = asked;
    // The unit may be named as the panel shows it, so it is resolved to an id against the dialog's
    // units first. An empty one stays empty and asks for no unit.
    if (!change.unit.empty()) change.unit = unit_text::id_of(dialog->units(), change.unit);
    const ChangeResult result = dialog->apply_change(change, saving);
    // Read after the change, so it tells what the dialog now holds, not what was asked; whether it
    // was saved and the unit known comes from the result alone.
    PanelState after = state();
    after.saved = result.saved;
    after.unit_known = result.unit_known;
    return after;
}

bool PanelControl::save() {
    MainDialog* dialog = dialog_ == nullptr ? nullptr : dialog_->dialog();
    // Without a dialog there is nothing to write, which counts as saved.
    return dialog == nullptr || dialog->save();
}

PanelState PanelControl::apply(const ControlRequest& request) {
    PanelState after;
    // Naming a unit is enough to go through change(), even when no level or ring setting is asked.
    if (request.changes() || !request.unit.empty()) {
        after = change(request);
    } else {
        after = state();
        // What a quit keeps is what the window's close keeps: saved now, so
        // that the answer tells whether it was.
        MainDialog* dialog = dialog_ == nullptr ? nullptr : dialog_->dialog();
        if (request.quit && dialog != nullptr) after.saved = dialog->save();
    }
    // Queued, so that the quit runs from the event loop after this method has returned its state
    // for the answer. It is not held back by a failed save, which only shows in the answer.
    if (request.quit && quit_) QMetaObject::invokeMethod(this, quit_, Qt::QueuedConnection);
    return after;
}

QByteArray PanelControl::answer(const QByteArray& line) {
    if (line == "units") return units().to_answer();
    const std::optional<ControlRequest> request = ControlRequest::from_line(line);
    // An empty answer tells the caller that the line was no request.
    return request ? apply(*request).to_answer() : QByteArray();
}
