#include "shell/remote/offline_control.h"

#include <QtCore/QCoreApplication>

#include "device/main_dialog.h"
#include "platform/qt/qt_preferences.h"
#include "shell/window/unit_text.h"

std::optional<PanelState> OfflineControl::apply(const ControlRequest& request, QString* error, UnitListing* units) {
    // The core's dialog without a window: its controls are not bound, so it
    // reads, changes and saves the stored values by the window's rules, and
    // gives a device it holds the full resynchronisation to them.
    MainDialog dialog;
    dialog.hold_device();
    if (units != nullptr) *units = UnitListing::of(dialog);
    ControlChange change = static_cast<const ControlChange&>(request);
    if (!change.unit.empty()) change.unit = unit_text::id_of(dialog.units(), change.unit);
    const ChangeResult result = dialog.apply_change(change);
    if (!result.unit_known) {
        if (error != nullptr) *error = UnitListing::of(dialog).unknown_unit(QString::fromStdString(request.unit));
        return std::nullopt;
    }
    if (!result.saved) {
        if (error != nullptr) {
            *error = QCoreApplication::translate("OfflineControl", "cannot save the settings in %1")
                         .arg(platform::qt::QtPreferences::shared().path());
        }
        return std::nullopt;
    }
    PanelState state;
    state.set_values(result.mix, result.ring);
    state.set_units(dialog.units(), dialog.driven_unit());
    DeviceStatus status;
    // A device that another program holds refused the change: told as busy.
    std::int32_t holder = -1;
    MIDIObjectGetIntegerProperty(dialog.link().destination, kMIDIPropertyHolderPID, &holder);
    status.update(dialog.link().client, dialog.link().destination, holder >= 0);
    state.set_status(status);
    return state;
}
