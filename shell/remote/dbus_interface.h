#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtDBus/QDBusVirtualObject>

#include "shell/remote/panel_state.h"

class PanelControl;

// The running panel on the session bus: the name io.github.rifftap.panel, the
// object /io/github/rifftap/panel, the interface io.github.rifftap.panel.Panel
// with the properties
//   Mix        int32, read and write, 0 to 32 (another value answers
//              org.freedesktop.DBus.Error.InvalidArgs and changes nothing)
//   Ring       boolean, read and write
//   Connected  boolean, read only: the device is connected
//   Device     string, read only: "Velmorant RiffTap Pro (20:0)", or empty
//   State      string, read only: the device's state as the socket's answer
//              names it (none, no-sequencer, looking, connected, refusing,
//              busy)
// Writes go to the dialog's one entry (PanelControl::change) and are saved; a
// save that fails answers org.freedesktop.DBus.Error.Failed, with the change
// made. org.freedesktop.DBus.Properties.PropertiesChanged carries
// every change of these, whoever made it (the user, a script, the device
// appearing or leaving). Introspectable through Qt's own handling. A method
// the interface does not have (it has none) answers
// org.freedesktop.DBus.Error.UnknownMethod naming it; a Properties method
// with other arguments than its own, InvalidArgs.
//
// Without a session bus, or when the name is taken, the panel runs as
// before: registration is tried once, at construction, and its failure said
// once on stderr. Main thread only.
//
// The object answers org.freedesktop.DBus.Properties itself (Qt's own
// handling cannot refuse a value with InvalidArgs); Qt answers Introspect
// with the interfaces introspect() gives.
class DBusInterface final : public QDBusVirtualObject {
    Q_OBJECT

public:
    static constexpr const char* service = "io.github.rifftap.panel";
    static constexpr const char* path = "/io/github/rifftap/panel";
    static constexpr const char* interface = "io.github.rifftap.panel.Panel";

    explicit DBusInterface(PanelControl* control, QObject* parent = nullptr);
    ~DBusInterface() override;
    DBusInterface(const DBusInterface&) = delete;
    DBusInterface& operator=(const DBusInterface&) = delete;

    // Whether the object and the name are on the session bus.
    bool registered() const { return registered_; }

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    // The property's value, or an invalid QVariant for an unknown name.
    QVariant property_value(const QString& name) const;
    // The reply to Properties.Set.
    QDBusMessage set_property(const QDBusMessage& message, const QString& name, const QVariant& value);
    void announce();

    QPointer<PanelControl> control_;
    PanelState last_;
    bool registered_ = false;
};
