#pragma once

#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusVirtualObject>

#include <deque>
#include <optional>
#include <vector>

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
//   Units      array of strings, read only: the ids of the units of the
//              device present (as shown: unit_text.h), in the order of the
//              core's UnitList
//   Unit       string, read and write: the id of the unit driven, or empty
//              while none is; set to a unit's id (as Units gives it), the
//              panel drives that unit, with its own values and its full
//              resynchronisation, and remembers it; an id neither present
//              nor remembered, or an empty one, answers InvalidArgs and
//              changes nothing
// Writes go to the dialog's one entry (PanelControl::change) at once; their
// save is coalesced, at most one every save_interval_ms, and the reply to a
// Set waits for it: a save that fails answers org.freedesktop.DBus.Error.Failed,
// with the change made. The panel's end saves what is still unsaved.
// org.freedesktop.DBus.Properties.PropertiesChanged carries every change of
// these, whoever made it (the user, a script, the device appearing or
// leaving). Introspectable through Qt's own handling.
// A method the interface does not have (it has none) answers
// org.freedesktop.DBus.Error.UnknownMethod naming it; a Properties method
// with other arguments than its own, InvalidArgs.
//
// Calls are taken in the order they came and answered in turns of at most
// turn_ms of work, so that a flood of them leaves the loop to the one-panel
// socket, the signals and the window between turns.
//
// The bus is the one SessionBus joins, off the main thread: until it has, and
// for good when it cannot (no session bus, or the name is taken), the panel
// runs without the interface, and says so once on stderr; a bus that has not
// answered after join_notice_ms is said too. Main thread only.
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
    static constexpr int save_interval_ms = 250;
    static constexpr int turn_ms = 5;
    static constexpr int join_notice_ms = 3000;
    // How long the panel's end waits for the bus to release the name.
    static constexpr int release_wait_ms = 250;

    explicit DBusInterface(PanelControl* control, QObject* parent = nullptr);
    ~DBusInterface() override;
    DBusInterface(const DBusInterface&) = delete;
    DBusInterface& operator=(const DBusInterface&) = delete;

    // Whether the object and the name are on the session bus.
    bool registered() const { return registered_; }

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    // Once SessionBus's join has ended: registers the object and asks for
    // the name, without waiting for the answer.
    void join();
    void name_answered(const QDBusMessage& reply);
    // Answers calls for at most turn_ms, then leaves the rest to the next turn.
    void take_turn();
    // The reply to one call, or none for a Set whose reply waits for the save.
    std::optional<QDBusMessage> answer(const QDBusMessage& call);
    // The property's value, or an invalid QVariant for an unknown name.
    QVariant property_value(const QString& name) const;
    // The reply to Properties.Set, or none when it waits for the save.
    std::optional<QDBusMessage> set_property(const QDBusMessage& message, const QString& name, const QVariant& value);
    // Saves and answers the Sets that wait for it.
    void save_now();
    void send(const QDBusMessage& message);
    void announce();

    QPointer<PanelControl> control_;
    PanelState last_;
    QStringList last_units_;
    bool object_registered_ = false;
    bool registered_ = false;
    std::deque<QDBusMessage> calls_;
    std::vector<QDBusMessage> unsaved_sets_;
    QTimer turn_;
    QTimer save_;
    QElapsedTimer since_save_;
};
