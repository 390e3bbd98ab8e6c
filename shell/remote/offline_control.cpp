#include "shell/remote/offline_control.h"

#include <QtCore/QCoreApplication>

#include "device/main_dialog.h"
#include "platform/qt/qt_preferences.h"

namespace {

using platform::qt::QtPreferences;

// The stored value of `key` when it lies in minimum..maximum, else `fallback`.
int stored(QtPreferences& preferences, const char* key, int minimum, int maximum, int fallback) {
    const std::optional<std::int32_t> value = preferences.int_value(QLatin1String(key));
    return value && *value >= minimum && *value <= maximum ? *value : fallback;
}

}  // namespace

std::optional<PanelState> OfflineControl::apply(const ControlRequest& request, QString* error) {
    QtPreferences& preferences = QtPreferences::shared();
    // The panel's slider clamps a stored level to its range; its checkbox
    // takes only 0 and 1 and uses the default for any other value.
    const std::optional<std::int32_t> stored_mix = preferences.int_value(QStringLiteral("mix"));
    const int mix =
        stored_mix ? std::clamp<std::int32_t>(*stored_mix, ControlRequest::mix_minimum, ControlRequest::mix_maximum)
                   : MainDialog::mix_default;
    const bool ring = stored(preferences, "ring", 0, 1, MainDialog::ring_default) != 0;

    PanelState state;
    state.mix = request.mix_from(mix);
    state.ring = request.ring_from(ring);
    if (request.changes()) {
        preferences.set_int_value(QStringLiteral("mix"), state.mix);
        preferences.set_int_value(QStringLiteral("ring"), state.ring ? 1 : 0);
        if (!preferences.synchronize()) {
            if (error != nullptr) {
                *error = QCoreApplication::translate("OfflineControl", "cannot save the settings in %1")
                             .arg(preferences.path());
            }
            return std::nullopt;
        }
    }

    // The core's own scan and sender, without a window: the dialog's
    // controls are none, so the resynchronisation is made from the saved
    // values.
    MainDialog dialog;
    if (dialog.hold_device() && request.changes()) dialog.resync_device_to(state.mix, state.ring ? 1 : 0);
    DeviceStatus status;
    status.update(dialog.link().client, dialog.link().destination);
    state.state = status.state();
    state.address = QString::fromUtf8(status.address());
    return state;
}
