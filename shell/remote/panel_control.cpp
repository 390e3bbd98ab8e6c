#include "shell/remote/panel_control.h"

#include <QtCore/QMetaObject>
#include <QtCore/QVariant>

#include <utility>

#include "device/main_dialog.h"
#include "platform/qt/qt_preferences.h"
#include "shell/window/dialog_view.h"
#include "shell/window/status_label.h"

namespace {

// The window's control carrying the view tag `tag` (its "tag" property).
template <class Control>
Control* control_tagged(QWidget* window, int tag) {
    for (Control* control : window->findChildren<Control*>()) {
        if (control->property("tag").toInt() == tag) return control;
    }
    return nullptr;
}

}  // namespace

PanelControl::PanelControl(QWidget* window, std::function<void()> quit, QObject* parent)
    : QObject(parent), window_(window), quit_(std::move(quit)) {
    if (window == nullptr) return;
    slider_ = control_tagged<QAbstractSlider>(window, MainDialog::mix_tag);
    checkbox_ = control_tagged<QAbstractButton>(window, MainDialog::ring_tag);
    view_ = window->findChild<DialogView*>();
    if (slider_ != nullptr) connect(slider_, &QAbstractSlider::valueChanged, this, &PanelControl::changed);
    if (checkbox_ != nullptr) connect(checkbox_, &QAbstractButton::toggled, this, &PanelControl::changed);
    if (auto* label = window->findChild<StatusLabel*>(QStringLiteral("statusLine"))) {
        connect(label, &StatusLabel::shown, this, &PanelControl::changed);
    }
}

PanelState PanelControl::state() const {
    PanelState state;
    if (slider_ != nullptr) state.mix = slider_->value();
    if (checkbox_ != nullptr) state.ring = checkbox_->isChecked();
    const auto* dialog = view_ == nullptr ? nullptr : dynamic_cast<const MainDialog*>(view_->dialog());
    if (dialog != nullptr) {
        state.state = dialog->status().state();
        state.address = QString::fromUtf8(dialog->status().address());
    }
    return state;
}

PanelState PanelControl::apply(const ControlRequest& request) {
    bool saved = true;
    if (request.changes() || request.quit) {
        if (slider_ != nullptr) {
            // Not blocked: valueChanged is what a user's move emits, and the
            // control's link sends its action on it.
            slider_->setValue(request.mix_from(slider_->value()));
        }
        if (checkbox_ != nullptr) {
            const bool ring = request.ring_from(checkbox_->isChecked());
            if (ring != checkbox_->isChecked()) {
                // A click would do nothing while the device is missing (the
                // checkbox is disabled then); this is what a click emits.
                checkbox_->setChecked(ring);
                emit checkbox_->clicked(ring);
            }
        }
        saved = save();
    }
    PanelState after = state();
    after.saved = saved;
    if (request.quit && quit_) QMetaObject::invokeMethod(this, quit_, Qt::QueuedConnection);
    return after;
}

QByteArray PanelControl::answer(const QByteArray& line) {
    const std::optional<ControlRequest> request = ControlRequest::from_line(line);
    return request ? apply(*request).to_answer() : QByteArray();
}

bool PanelControl::save() {
    if (view_ != nullptr) view_->save_dialog();
    // True when the dialog's save reached the file; otherwise it tries again.
    return platform::qt::QtPreferences::shared().synchronize();
}
