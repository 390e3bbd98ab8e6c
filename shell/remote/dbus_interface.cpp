/*
 * Shows the panel's state on the session bus as properties and turns property writes into changes
 * through PanelControl. handleMessage() checks the form of a call and queues it, take_turn()
 * answers the queue in short slices, and a Set that was applied waits in unsaved_sets_ until
 * save_now() has written the settings and replies. The other way, announce() compares the state
 * with the one last told and signals the difference. Joining goes in order: the bus connection,
 * the object, then the name; no change is signalled before the name is held.
 */
#include "shell/remote/dbus_interface.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusError>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusVariant>

#include <algorithm>

#include "device/control_change.h"
#include "device/control_values.h"
#include "platform/qt/stderr_line.h"
#include "shell/desktop/session_bus.h"
#include "shell/remote/panel_control.h"

DBusInterface::DBusInterface(PanelControl* control, QObject* parent) : QDBusVirtualObject(parent), control_(control) {
    if (control != nullptr) {
        // The starting point for announce(), which leaves both untouched until the name is held:
        // changes made before that are told together with the first signal after it.
        last_ = control->state();
        last_units_ = control->unit_ids();
        connect(control, &PanelControl::changed, this, &DBusInterface::announce);
    }
    turn_.setSingleShot(true);
    // An interval of zero fires on the next pass of the event loop, so other events get their
    // share between two turns.
    turn_.setInterval(0);
    connect(&turn_, &QTimer::timeout, this, &DBusInterface::take_turn);
    save_.setSingleShot(true);
    connect(&save_, &QTimer::timeout, this, &DBusInterface::save_now);
    SessionBus& bus = SessionBus::shared();
    // A join that has already ended is dealt with here; the signal is used only while one is under
    // way.
    if (!bus.joining()) {
        join();
        return;
    }
    connect(&bus, &SessionBus::finished, this, &DBusInterface::join);
    // With this object as the context, the notice is dropped when the object is destroyed before
    // the time is up.
    QTimer::singleShot(join_notice_ms, this, [] {
        if (!SessionBus::shared().joining()) return;
        platform::qt::say(QCoreApplication::translate(
                              "DBusInterface",
                              "the session bus has not answered for %1 s: running without the D-Bus interface "
                              "until it does")
                              .arg(join_notice_ms / 1000));
    });
}

DBusInterface::~DBusInterface() {
    // Done first, while the connection and the name are still held, so that the callers waiting
    // for a reply to their Set get one.
    if (!unsaved_sets_.empty()) save_now();
    std::optional<QDBusConnection> bus = SessionBus::shared().connection();
    if (!bus) return;
    if (registered_) {
        // Bounded, so that a bus that stopped answering cannot hold up the
        // end; the name goes before the one-panel socket, for a launch that
        // takes over.
        QDBusMessage release = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReleaseName"));
        release << QLatin1String(service);
        bus->call(release, QDBus::Block, release_wait_ms);
    }
    // Kept apart from registered_, since the object is on the bus while the answer about the name
    // is still awaited.
    if (object_registered_) bus->unregisterObject(QLatin1String(path));
}

void DBusInterface::join() {
    const std::optional<QDBusConnection> bus = SessionBus::shared().connection();
    if (!bus) {
        platform::qt::say(
            QCoreApplication::translate("DBusInterface", "no session bus (%1): running without the D-Bus interface")
                .arg(SessionBus::shared().error()));
        return;
    }
    QDBusConnection connection = *bus;
    // The object comes before the name, so that a program that sees the name appear finds the
    // object there to answer.
    if (!connection.registerVirtualObject(QLatin1String(path), this)) {
        platform::qt::say(QCoreApplication::translate("DBusInterface", "cannot register %1 on the session bus")
                              .arg(QLatin1String(path)));
        return;
    }
    object_registered_ = true;
    // Asked without waiting: a bus that is slow to answer holds up nothing.
    constexpr uint do_not_queue = 4;
    QDBusMessage request =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
    // With this flag the bus refuses a name that is taken; without it the connection would be put
    // in the queue of owners and could be given the name later, when the panel has long said that
    // it runs without it.
    request << QLatin1String(service) << do_not_queue;
    // The watcher is a child of this object, which is also the context of the lambda, so an answer
    // that comes after the destruction calls nothing. It is deleted later, not at once, because it
    // is still emitting its signal.
    auto* watcher = new QDBusPendingCallWatcher(connection.asyncCall(request), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        name_answered(watcher->reply());
    });
}

void DBusInterface::name_answered(const QDBusMessage& reply) {
    constexpr uint primary_owner = 1;
    constexpr uint already_owner = 4;
    // An error, or a reply without arguments, counts as 0, which is neither of the owner codes.
    const uint answer = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                            ? reply.arguments().constFirst().toUInt()
                            : 0;
    if (answer == primary_owner || answer == already_owner) {
        registered_ = true;
        return;
    }
    const QString why =
        reply.type() == QDBusMessage::ErrorMessage ? reply.errorMessage() : QStringLiteral("another program owns it");
    // Without the name the object is withdrawn as well, so the panel does not go on answering at
    // the connection's unique name. Clearing the flag keeps the destructor from unregistering it
    // again.
    if (std::optional<QDBusConnection> bus = SessionBus::shared().connection()) {
        bus->unregisterObject(QLatin1String(path));
    }
    object_registered_ = false;
    platform::qt::say(
        QCoreApplication::translate("DBusInterface", "the session bus name %1 is taken (%2): running without it")
            .arg(QLatin1String(service), why));
}

namespace {

constexpr const char* properties_interface = "org.freedesktop.DBus.Properties";
constexpr const char* introspectable_interface = "org.freedesktop.DBus.Introspectable";

// What introspection tells callers. The names must match property_names, and the types what
// property_value() returns: i an int, b a bool, s a string, as a string list.
const char* const interface_xml = R"(  <interface name="io.github.rifftap.panel.Panel">
    <property name="Mix" type="i" access="readwrite"/>
    <property name="Ring" type="b" access="readwrite"/>
    <property name="Connected" type="b" access="read"/>
    <property name="Device" type="s" access="read"/>
    <property name="State" type="s" access="read"/>
    <property name="Units" type="as" access="read"/>
    <property name="Unit" type="s" access="readwrite"/>
  </interface>
)";

// GetAll walks this list, and Get and Set refuse a name that is not in it, so a new property needs
// an entry here as well as in the XML and in property_value().
const QStringList property_names = {QStringLiteral("Mix"),    QStringLiteral("Ring"),  QStringLiteral("Connected"),
                                    QStringLiteral("Device"), QStringLiteral("State"), QStringLiteral("Units"),
                                    QStringLiteral("Unit")};

}  // namespace

QString DBusInterface::introspect(const QString& object_path) const {
    return object_path == QLatin1String(path) ? QString::fromLatin1(interface_xml) : QString();
}

// False leaves the message to Qt; true means that it was answered here or will be from the queue.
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
    // A call may leave out its interface. Then Get, GetAll and Set are taken as the Properties
    // methods, and another member is answered with UnknownMethod. A call that names the panel's
    // own interface ends here too, as that has properties only, while one that names a foreign
    // interface goes back to Qt.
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
    // Such a member was given "ssv" above for want of a better match, so it has to be turned away
    // before the signatures are compared.
    if (!property_method) {
        connection.send(message.createErrorReply(QDBusError::UnknownMethod,
                                                 QStringLiteral("no method %1 on %2").arg(member, called)));
        return true;
    }
    // answer() takes the arguments by index without counting them, and relies on this check for
    // it.
    if (message.signature() != signature) {
        connection.send(message.createErrorReply(
            QDBusError::InvalidArgs,
            QStringLiteral("%1 takes (%2), not (%3)").arg(member, signature, message.signature())));
        return true;
    }
    // Each call came as an event of its own, all of them in one pass of the
    // loop: taken here, answered in turns.
    calls_.push_back(message);
    if (!turn_.isActive()) turn_.start();
    return true;
}

// The time is tested before each call, not during it, so a turn can run past turn_ms by the length
// of its last call. The first test normally finds no time spent, so a turn gets at least one call
// done.
void DBusInterface::take_turn() {
    QElapsedTimer turn;
    turn.start();
    while (!calls_.empty() && turn.elapsed() < turn_ms) {
        const QDBusMessage call = calls_.front();
        calls_.pop_front();
        if (const std::optional<QDBusMessage> reply = answer(call)) send(*reply);
    }
    // What is left waits for the next pass of the loop, behind the events that came meanwhile.
    if (!calls_.empty()) turn_.start();
}

std::optional<QDBusMessage> DBusInterface::answer(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    const QString member = message.member();
    // An empty interface name is refused as well: a Get of "" and "Mix" answers UnknownInterface.
    if (arguments.constFirst().toString() != QLatin1String(interface)) {
        return message.createErrorReply(QDBusError::UnknownInterface,
                                        QStringLiteral("no interface %1 here").arg(arguments.constFirst().toString()));
    }
    if (member == QLatin1String("GetAll")) {
        QVariantMap values;
        for (const QString& name : property_names) values.insert(name, property_value(name));
        return message.createReply(QVariant::fromValue(values));
    }
    if (const QString name = arguments.at(1).toString(); !property_names.contains(name)) {
        return message.createErrorReply(QDBusError::UnknownProperty, QStringLiteral("no property %1").arg(name));
    } else if (member == QLatin1String("Get")) {
        // The wrapper makes the reply a D-Bus variant, as Properties.Get has to return; the bare
        // value would go out as its own type, such as an int32.
        return message.createReply(QVariant::fromValue(QDBusVariant(property_value(name))));
    } else {
        // The new value arrives wrapped in a variant; it is unwrapped here so that set_property()
        // can test the type within.
        return set_property(message, name, arguments.at(2).value<QDBusVariant>().variant());
    }
}

// The connection is looked up for each message; without one the message is dropped.
void DBusInterface::send(const QDBusMessage& message) {
    if (const std::optional<QDBusConnection> bus = SessionBus::shared().connection()) bus->send(message);
}

QVariant DBusInterface::property_value(const QString& name) const {
    // With the control gone, the properties read as those of a default PanelState.
    const PanelState state = control_ == nullptr ? PanelState() : control_->state();
    if (name == QLatin1String("Mix")) return state.mix;
    if (name == QLatin1String("Ring")) return state.ring;
    if (name == QLatin1String("Connected")) return state.connected();
    if (name == QLatin1String("Device")) return state.device();
    if (name == QLatin1String("State")) return state.state_name();
    if (name == QLatin1String("Units")) return control_ == nullptr ? QStringList() : control_->unit_ids();
    if (name == QLatin1String("Unit")) return state.unit;
    return {};
}

// Refusals are answered at once. A change that was made returns none, and its reply comes from
// save_now().
std::optional<QDBusMessage> DBusInterface::set_property(const QDBusMessage& message, const QString& name,
                                                        const QVariant& value) {
    ControlChange change;
    if (name == QLatin1String("Mix")) {
        // The exact type is required because toInt() would convert: the string "7" would pass as
        // the level 7.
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
    } else if (name == QLatin1String("Unit")) {
        if (value.metaType() != QMetaType::fromType<QString>()) {
            return message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("Unit is a string"));
        }
        // In a ControlChange an empty unit means that none is named, so an empty id would ask for
        // nothing rather than fail.
        if (value.toString().isEmpty()) {
            return message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("Unit is the id of a unit"));
        }
        change.unit = value.toString().toStdString();
    } else {
        return message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"),
                                        QStringLiteral("%1 is read only").arg(name));
    }
    if (control_ == nullptr) return message.createReply();
    // by_caller leaves the write to save_now(), so that several Sets in a row share one.
    if (!control_->change(change, MainDialog::Saving::by_caller).unit_known) {
        return message.createErrorReply(
            QDBusError::InvalidArgs,
            QStringLiteral("no unit %1 is present or remembered; Units holds those present").arg(value.toString()));
    }
    unsaved_sets_.push_back(message);
    // A running timer is not started again, or a steady stream of Sets would put the save off for
    // as long as it lasted.
    if (!save_.isActive()) {
        // The wait is what remains of the interval since the last save: 100 ms after it, 150 ms
        // more; 400 ms after it, or with no save yet, none, and the save comes on the next pass of
        // the loop.
        const qint64 since = since_save_.isValid() ? since_save_.elapsed() : save_interval_ms;
        save_.start(static_cast<int>(std::max<qint64>(0, save_interval_ms - since)));
    }
    return std::nullopt;
}

void DBusInterface::save_now() {
    // The destructor calls this directly, when the timer may still be running.
    save_.stop();
    const bool saved = control_ == nullptr || control_->save();
    // Started after a failed save too, so that failures are spaced like successes.
    since_save_.start();
    // One write covers all the waiting Sets, so they share its outcome. A failed one does not undo
    // the changes.
    for (const QDBusMessage& set : unsaved_sets_) {
        send(saved ? set.createReply()
                   : set.createErrorReply(QDBusError::Failed,
                                          QStringLiteral("changed, but the settings file could not be written")));
    }
    unsaved_sets_.clear();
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
    // Compared by value but sent by name, the form in which property_value() gives it.
    if (now.state != last_.state) changed.insert(QStringLiteral("State"), now.state_name());
    const QStringList units = control_->unit_ids();
    if (units != last_units_) changed.insert(QStringLiteral("Units"), units);
    if (now.unit != last_.unit) changed.insert(QStringLiteral("Unit"), now.unit);
    last_ = now;
    last_units_ = units;
    // The control's signal can come for something that is no property, or that was told before.
    if (changed.isEmpty()) return;
    QDBusMessage signal = QDBusMessage::createSignal(
        QLatin1String(path), QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
    // The last argument lists properties that changed without their value being given; it is empty
    // because the values are all in the map.
    signal << QLatin1String(interface) << changed << QStringList();
    send(signal);
}
