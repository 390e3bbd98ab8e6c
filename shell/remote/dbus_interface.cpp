#include "shell/remote/dbus_interface.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusError>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusVariant>

#include "device/control_change.h"
#include "device/control_values.h"
#include "platform/qt/stderr_line.h"
#include "shell/remote/panel_control.h"

namespace {

// Why libdbus can find no session bus, or empty when it may: it looks for the
// address in the environment, then for the user's bus socket, then for an X
// display to start a bus on. Asking it when none of these is there would
// start QtDBus's connection thread and page in its code, about 0.6 MiB, only
// to fail.
QString why_no_session_bus() {
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") || qEnvironmentVariableIsSet("DISPLAY")) return {};
    const QString runtime_dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime_dir.isEmpty() && QFileInfo::exists(runtime_dir + QLatin1String("/bus"))) return {};
    return QStringLiteral("no DBUS_SESSION_BUS_ADDRESS, $XDG_RUNTIME_DIR/bus or DISPLAY");
}

}  // namespace

DBusInterface::DBusInterface(PanelControl* control, QObject* parent) : QDBusVirtualObject(parent), control_(control) {
    if (control != nullptr) {
        last_ = control->state();
        connect(control, &PanelControl::changed, this, &DBusInterface::announce);
    }
    const QString unreachable = why_no_session_bus();
    if (!unreachable.isEmpty()) {
        platform::qt::say(
            QCoreApplication::translate("DBusInterface", "no session bus (%1): running without the D-Bus interface")
                .arg(unreachable));
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        platform::qt::say(
            QCoreApplication::translate("DBusInterface", "no session bus (%1): running without the D-Bus interface")
                .arg(bus.lastError().message()));
        return;
    }
    if (!bus.registerVirtualObject(QLatin1String(path), this)) {
        platform::qt::say(QCoreApplication::translate("DBusInterface", "cannot register %1 on the session bus")
                              .arg(QLatin1String(path)));
        return;
    }
    if (!bus.registerService(QLatin1String(service))) {
        bus.unregisterObject(QLatin1String(path));
        platform::qt::say(
            QCoreApplication::translate("DBusInterface", "the session bus name %1 is taken (%2): running without it")
                .arg(QLatin1String(service), bus.lastError().message()));
        return;
    }
    registered_ = true;
}

DBusInterface::~DBusInterface() {
    if (!registered_) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(QLatin1String(service));
    bus.unregisterObject(QLatin1String(path));
}

namespace {

constexpr const char* properties_interface = "org.freedesktop.DBus.Properties";
constexpr const char* introspectable_interface = "org.freedesktop.DBus.Introspectable";

const char* const interface_xml = R"(  <interface name="io.github.rifftap.panel.Panel">
    <property name="Mix" type="i" access="readwrite"/>
    <property name="Ring" type="b" access="readwrite"/>
    <property name="Connected" type="b" access="read"/>
    <property name="Device" type="s" access="read"/>
    <property name="State" type="s" access="read"/>
  </interface>
)";

const QStringList property_names = {QStringLiteral("Mix"), QStringLiteral("Ring"), QStringLiteral("Connected"),
                                    QStringLiteral("Device"), QStringLiteral("State")};

}  // namespace

QString DBusInterface::introspect(const QString& object_path) const {
    return object_path == QLatin1String(path) ? QString::fromLatin1(interface_xml) : QString();
}

bool DBusInterface::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    const QString called = message.interface();
    const QString member = message.member();
    const bool property_method =
        member == QLatin1String("Get") || member == QLatin1String("GetAll") || member == QLatin1String("Set");
    // Introspection is Qt's, and so is an interface the object does not
    // have (UnknownInterface).
    if (called == QLatin1String(introspectable_interface) ||
        (called.isEmpty() && member == QLatin1String("Introspect"))) {
        return false;
    }
    if (called.isEmpty() ? !property_method : called != QLatin1String(properties_interface)) {
        if (!called.isEmpty() && called != QLatin1String(interface)) return false;
        connection.send(message.createErrorReply(
            QDBusError::UnknownMethod,
            QStringLiteral("no method %1 on %2, which has the properties %3 only (org.freedesktop.DBus.Properties)")
                .arg(member, QLatin1String(interface), property_names.join(QLatin1String(", ")))));
        return true;
    }
    const QString signature = member == QLatin1String("Get")      ? QStringLiteral("ss")
                              : member == QLatin1String("GetAll") ? QStringLiteral("s")
                                                                  : QStringLiteral("ssv");
    QDBusMessage reply;
    if (!property_method) {
        reply = message.createErrorReply(QDBusError::UnknownMethod,
                                         QStringLiteral("no method %1 on %2").arg(member, called));
    } else if (message.signature() != signature) {
        reply = message.createErrorReply(
            QDBusError::InvalidArgs,
            QStringLiteral("%1 takes (%2), not (%3)").arg(member, signature, message.signature()));
    } else if (const QVariantList arguments = message.arguments();
               arguments.constFirst().toString() != QLatin1String(interface)) {
        reply = message.createErrorReply(QDBusError::UnknownInterface,
                                         QStringLiteral("no interface %1 here").arg(arguments.constFirst().toString()));
    } else if (member == QLatin1String("GetAll")) {
        QVariantMap values;
        for (const QString& name : property_names) values.insert(name, property_value(name));
        reply = message.createReply(QVariant::fromValue(values));
    } else if (const QString name = arguments.at(1).toString(); !property_names.contains(name)) {
        reply = message.createErrorReply(QDBusError::UnknownProperty, QStringLiteral("no property %1").arg(name));
    } else if (member == QLatin1String("Get")) {
        reply = message.createReply(QVariant::fromValue(QDBusVariant(property_value(name))));
    } else {
        reply = set_property(message, name, arguments.at(2).value<QDBusVariant>().variant());
    }
    connection.send(reply);
    return true;
}

QVariant DBusInterface::property_value(const QString& name) const {
    const PanelState state = control_ == nullptr ? PanelState() : control_->state();
    if (name == QLatin1String("Mix")) return state.mix;
    if (name == QLatin1String("Ring")) return state.ring;
    if (name == QLatin1String("Connected")) return state.connected();
    if (name == QLatin1String("Device")) return state.device();
    if (name == QLatin1String("State")) return state.state_name();
    return {};
}

QDBusMessage DBusInterface::set_property(const QDBusMessage& message, const QString& name, const QVariant& value) {
    ControlChange change;
    if (name == QLatin1String("Mix")) {
        if (value.metaType() != QMetaType::fromType<int>()) {
            return message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("Mix is an int32"));
        }
        if (!control_values::is_mix(value.toInt())) {
            return message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("Mix is %1 to %2, not %3")
                                                                         .arg(control_values::mix_minimum)
                                                                         .arg(control_values::mix_maximum)
                                                                         .arg(value.toInt()));
        }
        change = ControlChange::level(value.toInt());
    } else if (name == QLatin1String("Ring")) {
        if (value.metaType() != QMetaType::fromType<bool>()) {
            return message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("Ring is a boolean"));
        }
        change = ControlChange::ring_to(value.toBool() ? ControlChange::Ring::on : ControlChange::Ring::off);
    } else {
        return message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"),
                                        QStringLiteral("%1 is read only").arg(name));
    }
    if (control_ != nullptr && !control_->change(change).saved) {
        return message.createErrorReply(QDBusError::Failed,
                                        QStringLiteral("changed, but the settings file could not be written"));
    }
    return message.createReply();
}

// Compares with what was last announced, so each change is told once
// whatever made it, and a signal that changed nothing tells nothing.
void DBusInterface::announce() {
    if (!registered_ || control_ == nullptr) return;
    const PanelState now = control_->state();
    QVariantMap changed;
    if (now.mix != last_.mix) changed.insert(QStringLiteral("Mix"), now.mix);
    if (now.ring != last_.ring) changed.insert(QStringLiteral("Ring"), now.ring);
    if (now.connected() != last_.connected()) changed.insert(QStringLiteral("Connected"), now.connected());
    if (now.device() != last_.device()) changed.insert(QStringLiteral("Device"), now.device());
    if (now.state != last_.state) changed.insert(QStringLiteral("State"), now.state_name());
    last_ = now;
    if (changed.isEmpty()) return;
    QDBusMessage signal = QDBusMessage::createSignal(
        QLatin1String(path), QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
    signal << QLatin1String(interface) << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}
