#include "shell/remote/panel_control.h"

#include <QtCore/QMetaObject>
#include <QtCore/QString>

#include <utility>

#include "device/main_dialog.h"
#include "shell/window/panel_dialog.h"

PanelControl::PanelControl(PanelDialog* dialog, std::function<void()> quit, QObject* parent)
    : QObject(parent), dialog_(dialog), quit_(std::move(quit)) {
    if (dialog != nullptr) connect(dialog, &PanelDialog::changed, this, &PanelControl::changed);
}

PanelState PanelControl::state() const {
    PanelState state;
    const MainDialog* dialog = dialog_ == nullptr ? nullptr : dialog_->dialog();
    if (dialog == nullptr) return state;
    state.set_values(dialog->mix(), dialog->ring());
    state.set_status(dialog->status());
    return state;
}

PanelState PanelControl::change(const ControlChange& asked, MainDialog::Saving saving) {
    MainDialog* dialog = dialog_ == nullptr ? nullptr : dialog_->dialog();
    const bool saved = dialog == nullptr || dialog->apply_change(asked, saving).saved;
    PanelState after = state();
    after.saved = saved;
    return after;
}

bool PanelControl::save() {
    MainDialog* dialog = dialog_ == nullptr ? nullptr : dialog_->dialog();
    return dialog == nullptr || dialog->save();
}

PanelState PanelControl::apply(const ControlRequest& request) {
    PanelState after;
    if (request.changes()) {
        after = change(request);
    } else {
        after = state();
        // What a quit keeps is what the window's close keeps: saved now, so
        // that the answer tells whether it was.
        MainDialog* dialog = dialog_ == nullptr ? nullptr : dialog_->dialog();
        if (request.quit && dialog != nullptr) after.saved = dialog->save();
    }
    if (request.quit && quit_) QMetaObject::invokeMethod(this, quit_, Qt::QueuedConnection);
    return after;
}

QByteArray PanelControl::answer(const QByteArray& line) {
    const std::optional<ControlRequest> request = ControlRequest::from_line(line);
    return request ? apply(*request).to_answer() : QByteArray();
}
