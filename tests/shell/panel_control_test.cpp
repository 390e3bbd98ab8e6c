// The running panel as scripts reach it: requests and the session bus's
// properties change the real window's controls as a user does, the device
// (on the in-memory MIDI system) gets exactly those controls' messages, and
// PropertiesChanged follows every change, the device's too. Runs under a
// session bus of its own (dbus-run-session, set by CTest); the settings in a
// fresh XDG_CONFIG_HOME for each test.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCall>
#include <QtDBus/QDBusVariant>
#include <QtTest/QtTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSlider>

#include <memory>
#include <optional>

#include "device/main_dialog.h"
#include "platform/memory/memory_midi.h"
#include "platform/qt/interface_loader.h"
#include "platform/qt/qt_preferences.h"
#include "platform/qt/qt_resources.h"
#include "shell/app/panel_classes.h"
#include "shell/remote/dbus_interface.h"
#include "shell/remote/offline_control.h"
#include "shell/remote/panel_control.h"
#include "shell/window/native_view.h"
#include "shell/window/panel_dialog.h"
#include "shell/window/panel_window.h"
#include "shell/window/status_label.h"
#include "tests/support/event_wait.h"
#include "tests/support/panel_window_loader.h"
#include "tests/support/repeated.h"

using platform::qt::QtPreferences;
using test_support::repeated;

namespace {

constexpr const char* step_down = "B0 0C 00";
constexpr const char* step_up = "B0 0C 01";
constexpr const char* ring_off = "B0 0C 02";
constexpr const char* ring_on = "B0 0C 03";

std::optional<std::int32_t> saved(const char* key) {
    return QtPreferences::shared().int_value(QString::fromLatin1(key));
}

// What the in-memory MIDI system sent to `destination` alone.
test_support::Messages sent_to(MIDIEndpointRef destination) {
    const std::vector<std::string> messages = memory::midi_sent_messages();
    test_support::Messages to_it;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        if (memory::midi_sent()[i].destination == destination) to_it.push_back(messages[i]);
    }
    return to_it;
}

// A unit of the device: a destination with the device's name and an id.
MIDIEndpointRef add_unit(const char* id, const char* address) {
    const MIDIEndpointRef unit = memory::midi_add_destination(device_name);
    memory::midi_set_unit(unit, id, kUnitIDSerialNumber);
    memory::midi_set_address(unit, address);
    return unit;
}

void write_settings(const QByteArray& text) {
    const QString path = QtPreferences::default_path().path;
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    QtPreferences::reset_shared();
}

}  // namespace

// What a second connection to the bus sees of the panel's signals.
class ChangeRecorder : public QObject {
    Q_OBJECT

public:
    QList<QVariantMap> changes;

public slots:
    void record(const QString& interface, const QVariantMap& changed, const QStringList& invalidated) {
        if (interface == QLatin1String(DBusInterface::interface) && invalidated.isEmpty()) changes.append(changed);
    }
};

class PanelControlTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void requests_move_the_controls_and_send_exactly_their_messages();
    void a_missing_device_gets_the_changed_values_when_it_appears();
    void the_bus_sets_and_refuses_values_and_tells_every_change();
    void with_no_panel_the_stored_values_are_read_as_the_window_reads_them();
    void once_the_window_has_closed_a_request_changes_nothing();
    void each_way_in_chooses_among_several_units();
    void with_no_panel_a_unit_is_chosen_or_refused();

private:
    void open_panel();
    QLabel* level_label() const { return window_->findChild<QLabel*>(QStringLiteral("levelLabel")); }
    void tick() { host_->timer_thunk(static_cast<MainDialog&>(*host_->dialog()).poll_timer().timer()); }
    // Properties.Set from another connection; the reply.
    QDBusMessage set(const char* name, const QVariant& value);

    std::optional<QTemporaryDir> config_;
    std::unique_ptr<QWidget> window_;
    NativeView* host_ = nullptr;
    QSlider* slider_ = nullptr;
    QCheckBox* checkbox_ = nullptr;
    std::unique_ptr<PanelControl> control_;
    std::unique_ptr<DBusInterface> bus_;
    int quits_ = 0;
};

void PanelControlTest::init() {
    config_.emplace();
    qputenv("XDG_CONFIG_HOME", config_->path().toLocal8Bit());
    QtPreferences::reset_shared();
    memory::midi_reset();
    quits_ = 0;
}

void PanelControlTest::cleanup() {
    bus_.reset();
    control_.reset();
    window_.reset();
    QtPreferences::reset_shared();
    config_.reset();
}

void PanelControlTest::open_panel() {
    QString error;
    window_ = test_support::load_panel_window(error);
    QVERIFY2(window_ != nullptr, qPrintable(error));
    host_ = qobject_cast<NativeView*>(qobject_cast<QMainWindow*>(window_.get())->centralWidget());
    QVERIFY(host_ != nullptr && host_->dialog() != nullptr);
    slider_ = host_->findChild<QSlider*>();
    checkbox_ = host_->findChild<QCheckBox*>();
    finish_panel_window(window_.get());
    window_->show();
    control_ = std::make_unique<PanelControl>(PanelDialog::of(window_.get()), [this] { ++quits_; });
    bus_ = std::make_unique<DBusInterface>(control_.get());
}

QDBusMessage PanelControlTest::set(const char* name, const QVariant& value) {
    QDBusConnection observer = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("observer"));
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(DBusInterface::service), QLatin1String(DBusInterface::path),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    call << QLatin1String(DBusInterface::interface) << QLatin1String(name) << QVariant::fromValue(QDBusVariant(value));
    // The panel answers from this thread's loop: an asynchronous call, waited for.
    QDBusPendingCall pending = observer.asyncCall(call, 10000);
    if (!QTest::qWaitFor([&pending] { return pending.isFinished(); }, 10000)) return {};
    return pending.reply();
}

void PanelControlTest::requests_move_the_controls_and_send_exactly_their_messages() {
    memory::midi_add_destination(device_name);
    open_panel();
    memory::midi_clear_sent();

    struct Step {
        const char* line;
        int mix;
        bool ring;
        test_support::Messages sent;
    };
    const Step steps[] = {
        {"control mix=+3", 3, true, repeated({{step_up, 3}})},
        {"control mix=1 ring=toggle", 1, false, repeated({{step_down, 2}, {ring_off, 1}})},
        {"control mix=-5 ring=off", 0, false, repeated({{step_down, 1}})},
        {"control mix=+40 ring=on", 32, true, repeated({{step_up, 32}, {ring_on, 1}})},
        {"control mix=32", 32, true, {}},
    };
    for (const Step& step : steps) {
        const QByteArray answer = control_->answer(step.line);
        PanelState expected;
        expected.state = DeviceStatus::State::connected;
        expected.unit = QStringLiteral("destination 0");
        expected.unit_number = 1;
        expected.unit_count = 1;
        expected.mix = step.mix;
        expected.ring = step.ring;
        QCOMPARE(answer, expected.to_answer());
        QCOMPARE(slider_->value(), step.mix);
        QCOMPARE(level_label()->text(), QStringLiteral("&Mix level: %1").arg(step.mix));
        QCOMPARE(checkbox_->isChecked(), step.ring);
        QCOMPARE(memory::midi_sent_messages(), step.sent);
        QCOMPARE(saved("mix"), step.mix);
        QCOMPARE(saved("ring"), step.ring ? 1 : 0);
        memory::midi_clear_sent();
    }
    QVERIFY(control_->answer("control mix=33").isEmpty());
    QVERIFY(control_->answer("raise").isEmpty());
    QCOMPARE(slider_->value(), 32);
    QVERIFY(memory::midi_sent_messages().empty());

    control_->answer("control quit");
    QCOMPARE(quits_, 0);  // after the answer, on the loop
    QVERIFY(test_support::wait_for_event([this] { return quits_ == 1; }));
}

void PanelControlTest::a_missing_device_gets_the_changed_values_when_it_appears() {
    open_panel();
    QVERIFY(!slider_->isEnabled());
    control_->answer("control mix=20 ring=off");
    QCOMPARE(slider_->value(), 20);
    QVERIFY(!checkbox_->isChecked());
    QCOMPARE(saved("mix"), 20);
    QCOMPARE(saved("ring"), 0);

    memory::midi_add_destination(device_name);
    memory::midi_clear_sent();
    tick();
    QCOMPARE(memory::midi_sent_messages(), repeated({{step_down, 32}, {step_up, 20}, {ring_off, 1}}));
}

void PanelControlTest::the_bus_sets_and_refuses_values_and_tells_every_change() {
    open_panel();
    // The bus is joined off the loop and the name asked for without waiting.
    QVERIFY2(test_support::wait_for_event([this] { return bus_->registered(); }),
             "no session bus: run the test under dbus-run-session");
    ChangeRecorder recorder;
    QDBusConnection observer = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("observer"));
    QVERIFY(observer.connect(QString(), QLatin1String(DBusInterface::path),
                             QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
                             &recorder, SLOT(record(QString, QVariantMap, QStringList))));

    const MIDIEndpointRef device = memory::midi_add_destination(device_name);
    tick();
    memory::midi_clear_sent();
    QCOMPARE(set("Mix", 9).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(slider_->value(), 9);
    QCOMPARE(memory::midi_sent_messages(), repeated({{step_up, 9}}));
    QCOMPARE(set("Ring", false).type(), QDBusMessage::ReplyMessage);
    QVERIFY(!checkbox_->isChecked());
    QCOMPARE(saved("mix"), 9);
    QCOMPARE(saved("ring"), 0);

    memory::midi_clear_sent();
    for (const QVariant& refused : {QVariant(33), QVariant(-1), QVariant(QStringLiteral("5"))}) {
        const QDBusMessage reply = set("Mix", refused);
        QCOMPARE(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    }
    QVERIFY(set("Connected", false).type() == QDBusMessage::ErrorMessage);
    QCOMPARE(slider_->value(), 9);
    QVERIFY(memory::midi_sent_messages().empty());

    // The user's change, then the device leaving.
    QTest::keyClick(slider_, Qt::Key_Right);
    memory::midi_remove_destination(device);
    tick();
    // Back, but held by another program: only the state tells it.
    const MIDIEndpointRef held = memory::midi_add_destination(device_name);
    memory::midi_set_holder(held, 812, "jackd");
    tick();

    const QString device_text = QString::fromLatin1(device_name);
    // A destination without an id of its own is named by its place.
    const QString unit = QStringLiteral("destination 0");
    const QList<QVariantMap> expected = {
        {{QStringLiteral("Connected"), true},
         {QStringLiteral("Device"), device_text},
         {QStringLiteral("State"), QStringLiteral("connected")},
         {QStringLiteral("Units"), QStringList{unit}},
         {QStringLiteral("Unit"), unit}},
        {{QStringLiteral("Mix"), 9}},
        {{QStringLiteral("Ring"), false}},
        {{QStringLiteral("Mix"), 10}},
        {{QStringLiteral("Connected"), false},
         {QStringLiteral("Device"), QString()},
         {QStringLiteral("State"), QStringLiteral("looking")},
         {QStringLiteral("Units"), QStringList()},
         {QStringLiteral("Unit"), QString()}},
        {{QStringLiteral("State"), QStringLiteral("busy")},
         {QStringLiteral("Units"), QStringList{unit}},
         {QStringLiteral("Unit"), unit}},
    };
    QVERIFY(test_support::wait_for_event([&] { return recorder.changes.size() >= expected.size(); }));
    QCOMPARE(recorder.changes, expected);
}

// A level above the range and a ring that is neither off nor on, stored while
// no panel runs: the status reads them as the window would (32, the default
// ring), and a change gives the device the full resynchronisation from 32.
void PanelControlTest::with_no_panel_the_stored_values_are_read_as_the_window_reads_them() {
    const QString path = QtPreferences::default_path().path;
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[General]\nmix=40\nring=7\n");
    file.close();
    QtPreferences::reset_shared();
    memory::midi_add_destination(device_name);

    QString error;
    const std::optional<PanelState> status = OfflineControl::apply(ControlRequest(), &error);
    QVERIFY2(status.has_value(), qPrintable(error));
    QVERIFY(status->connected());
    QCOMPARE(status->mix, 32);
    QVERIFY(status->ring);
    QVERIFY(memory::midi_sent_messages().empty());

    ControlRequest ring_off_request;
    QVERIFY(ring_off_request.set_ring(QStringLiteral("off")));
    const std::optional<PanelState> after = OfflineControl::apply(ring_off_request, &error);
    QVERIFY2(after.has_value(), qPrintable(error));
    QCOMPARE(after->mix, 32);
    QVERIFY(!after->ring);
    QCOMPARE(memory::midi_sent_messages(), repeated({{step_down, 32}, {step_up, 32}, {ring_off, 1}}));
    QCOMPARE(saved("mix"), 32);
    QCOMPARE(saved("ring"), 0);
}

// The window's close deletes its dialog: the panel may still be asked before
// its loop ends.
void PanelControlTest::once_the_window_has_closed_a_request_changes_nothing() {
    memory::midi_add_destination(device_name);
    open_panel();
    QVERIFY(window_->close());
    QCOMPARE(PanelDialog::of(window_.get())->dialog(), nullptr);
    memory::midi_clear_sent();
    QCOMPARE(control_->answer("control mix=5"), QByteArray("ok none 0 0\n"));
    QVERIFY(memory::midi_sent_messages().empty());
}

// Two units: the first found is driven; the socket, the Unit menu and the bus
// each switch to the other, which gets the full resynchronisation to its own
// values while the one left gets nothing; the status line and the menu
// follow, and with one unit left both are as they are with one unit.
void PanelControlTest::each_way_in_chooses_among_several_units() {
    write_settings("[General]\nmix=12\nring=1\n");
    const MIDIEndpointRef first = add_unit("RTP0001", "20:0");
    const MIDIEndpointRef second = add_unit("RTP0002", "24:0");
    open_panel();
    QVERIFY(test_support::wait_for_event([this] { return bus_->registered(); }));
    auto* status_line = window_->findChild<StatusLabel*>(QStringLiteral("statusLine"));
    auto* menu = window_->findChild<QMenu*>(QStringLiteral("menuUnit"));
    QVERIFY(status_line != nullptr && menu != nullptr);
    const auto checked = [menu] {
        QStringList ids;
        for (const QAction* item : menu->actions()) {
            if (item->isChecked()) ids << item->text();
        }
        return ids;
    };
    QCOMPARE(status_line->status(),
             QStringLiteral("Connected to Velmorant RiffTap Pro (20:0) \u2014 RTP0001, 1 of 2 units"));
    QVERIFY(menu->menuAction()->isVisible());
    QCOMPARE(menu->actions().size(), 2);
    QCOMPARE(checked(), QStringList{QStringLiteral("RTP0001")});
    memory::midi_clear_sent();

    QCOMPARE(control_->answer("control unit=RTP0002 mix=5"), QByteArray("ok connected 5 1 unit=2/2/RTP0002 24:0\n"));
    QCOMPARE(sent_to(second), repeated({{step_down, 32}, {step_up, 5}, {ring_on, 1}}));
    QVERIFY(sent_to(first).empty());
    QCOMPARE(slider_->value(), 5);
    QCOMPARE(checked(), QStringList{QStringLiteral("RTP0002")});
    QCOMPARE(status_line->status(),
             QStringLiteral("Connected to Velmorant RiffTap Pro (24:0) \u2014 RTP0002, 2 of 2 units"));
    memory::midi_clear_sent();

    // The menu back to the first: its own level, and nothing to the second.
    menu->actions().constFirst()->trigger();
    QCOMPARE(sent_to(first), repeated({{step_down, 32}, {step_up, 12}, {ring_on, 1}}));
    QVERIFY(sent_to(second).empty());
    QCOMPARE(slider_->value(), 12);
    QCOMPARE(checked(), QStringList{QStringLiteral("RTP0001")});
    memory::midi_clear_sent();

    // The bus, then a unit that is nowhere: refused, and nothing changes.
    QDBusConnection observer = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("observer"));
    QDBusMessage get =
        QDBusMessage::createMethodCall(QLatin1String(DBusInterface::service), QLatin1String(DBusInterface::path),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QLatin1String(DBusInterface::interface) << QStringLiteral("Units");
    QDBusPendingCall units = observer.asyncCall(get, 10000);
    QVERIFY(QTest::qWaitFor([&units] { return units.isFinished(); }, 10000));
    QCOMPARE(units.reply().arguments().constFirst().value<QDBusVariant>().variant().toStringList(),
             QStringList({QStringLiteral("RTP0001"), QStringLiteral("RTP0002")}));
    QCOMPARE(set("Unit", QStringLiteral("RTP0002")).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(slider_->value(), 5);
    QCOMPARE(sent_to(second), repeated({{step_down, 32}, {step_up, 5}, {ring_on, 1}}));
    memory::midi_clear_sent();
    QCOMPARE(set("Unit", QStringLiteral("RTP0009")).errorName(),
             QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    QCOMPARE(control_->answer("control unit=RTP0009 mix=20").left(8), QByteArray("unknown "));
    QCOMPARE(slider_->value(), 5);
    QVERIFY(memory::midi_sent_messages().empty());

    // The unit driven goes: the panel waits for it, and says so; the menu
    // offers the one left, which then gets its own level.
    memory::midi_remove_destination(second);
    tick();
    QVERIFY(memory::midi_sent_messages().empty());
    QCOMPARE(status_line->status(), QStringLiteral("Looking for Velmorant RiffTap Pro\u2026 \u2014 RTP0002, the "
                                                   "unit chosen, is not present"));
    QVERIFY(menu->menuAction()->isVisible());
    QCOMPARE(menu->actions().size(), 1);
    QVERIFY(checked().isEmpty());
    menu->actions().constFirst()->trigger();
    QCOMPARE(sent_to(first), repeated({{step_down, 32}, {step_up, 12}, {ring_on, 1}}));
    QCOMPARE(slider_->value(), 12);
    // One unit, driven: the window is as with one unit.
    QVERIFY(!menu->menuAction()->isVisible());
    QCOMPARE(status_line->status(), QStringLiteral("Connected to Velmorant RiffTap Pro (20:0)"));
}

// With no panel, a request that names a unit drives and remembers it, and
// one that names a unit that is nowhere changes nothing and says which are
// present.
void PanelControlTest::with_no_panel_a_unit_is_chosen_or_refused() {
    write_settings("[General]\nmix=12\nring=1\n");
    const MIDIEndpointRef first = add_unit("RTP0001", "20:0");
    const MIDIEndpointRef second = add_unit("RTP0002", "24:0");
    const QByteArray before = [] {
        QFile file(QtPreferences::default_path().path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    ControlRequest unknown;
    QVERIFY(unknown.set_unit(QStringLiteral("RTP0009")));
    QVERIFY(unknown.set_mix(QStringLiteral("3")));
    QString error;
    QVERIFY(!OfflineControl::apply(unknown, &error).has_value());
    QCOMPARE(error, QStringLiteral("no unit RTP0009 is known; the units present are RTP0001, RTP0002"));
    QVERIFY(memory::midi_sent_messages().empty());
    QFile file(QtPreferences::default_path().path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    file.close();

    ControlRequest choose;
    QVERIFY(choose.set_unit(QStringLiteral("RTP0002")));
    QVERIFY(choose.set_mix(QStringLiteral("5")));
    UnitListing listing;
    const std::optional<PanelState> chosen = OfflineControl::apply(choose, &error, &listing);
    QVERIFY2(chosen.has_value(), qPrintable(error));
    QCOMPARE(chosen->unit, QStringLiteral("RTP0002"));
    QCOMPARE(chosen->mix, 5);
    QCOMPARE(sent_to(second), repeated({{step_down, 32}, {step_up, 5}, {ring_on, 1}}));
    QVERIFY(sent_to(first).empty());
    QCOMPARE(listing.units.size(), 2);

    // Remembered: the next command drives it, and the first kept its level.
    const std::optional<PanelState> again = OfflineControl::apply(ControlRequest(), &error, &listing);
    QVERIFY2(again.has_value(), qPrintable(error));
    QCOMPARE(again->unit, QStringLiteral("RTP0002"));
    QCOMPARE(listing.text(), QStringLiteral("RTP0001\t20:0\nRTP0002\t24:0\t*\n"));
    QCOMPARE(saved("mix"), 12);
}

QTEST_MAIN(PanelControlTest)
#include "panel_control_test.moc"
