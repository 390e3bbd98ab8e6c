// The panel's window as the shell builds it from the interface file, with the
// device on the in-memory MIDI system and the settings in a fresh
// XDG_CONFIG_HOME for each test.

#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAccessible>
#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSlider>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionSlider>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "device/main_dialog.h"
#include "platform/memory/memory_midi.h"
#include "platform/qt/interface_loader.h"
#include "platform/qt/qt_handles.h"
#include "platform/qt/qt_preferences.h"
#include "platform/qt/qt_resources.h"
#include "shell/app/app_delegate.h"
#include "shell/app/panel_classes.h"
#include "shell/desktop/autostart.h"
#include "shell/window/native_view.h"
#include "shell/window/panel_window.h"
#include "shell/window/status_line.h"
#include "tests/support/event_wait.h"
#include "tests/support/panel_window_loader.h"
#include "tests/support/repeated.h"

using platform::qt::QtPreferences;
using test_support::Messages;
using test_support::repeated;

namespace {

// Drives the panel's window and checks what it sends to an in-memory MIDI system, what it keeps in
// its settings and what it shows. A test first prepares settings and MIDI destinations, then opens
// the window, acts on its controls, menus or close button, and compares the recorded messages or
// saved values. The poll is stepped by hand with tick(), so device changes are noticed without
// waiting for the timer. Settings go through a shared object that has to be dropped before a read
// counts as what the next run would find.
constexpr const char* step_down = "B0 0C 00";
constexpr const char* step_up = "B0 0C 01";
constexpr const char* ring_off = "B0 0C 02";
constexpr const char* ring_on = "B0 0C 03";

// Yields an optional, so comparing with an optional 0 tells a stored 0 from no value. It reads the
// shared settings object, so call start_next_run() first when the check is about what reached the
// disk.
std::optional<std::int32_t> saved(const char* key) {
    return QtPreferences::shared().int_value(QString::fromLatin1(key));
}

// A dialog that cannot open.
struct FailingDialog : DialogWindow {
    // The count lives with the caller because the dialog is already deleted when the test reads
    // it; the int must outlive the dialog.
    explicit FailingDialog(int& closes) : closes_(closes) {}
    bool open() override { return false; }
    bool close() override { return ++closes_ > 0; }
    int& closes_;
};

}  // namespace

// Qt Test runs the private slots as tests, with init() before and cleanup() after each one, so a
// new test needs only a slot here and its body.
class PanelWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void a_first_run_opens_centred_with_defaults_and_disabled_controls();
    void saved_settings_place_the_window_and_set_the_controls();
    void the_device_appearing_enables_and_resynchronises_it();
    void user_changes_step_the_device_and_code_changes_do_not();
    void saved_values_reach_a_present_device_at_open_and_a_drag_steps_it();
    void closing_the_window_saves_the_controls_and_the_position();
    void hide_minimises_and_the_end_closes_the_window();
    void closing_hides_the_window_while_a_tray_shows_the_icon();
    void without_a_tray_closing_hides_the_window_unless_the_item_is_off();
    void start_at_login_in_the_window_menu_follows_the_entry();
    void a_dialog_that_cannot_open_is_deleted_unclosed();
    void the_status_bar_tells_what_the_panel_is_doing();
    void the_status_line_writes_each_change_once();
    void the_slider_has_the_focus_from_the_start_or_once_enabled();
    void the_level_label_shows_the_level_and_names_the_slider();
    void menus_open_from_the_keyboard();
    void the_window_has_an_icon();

private:
    // Loads and shows the window as application_main does.
    void open_panel();
    // The poll's tick, as its QTimer delivers it.
    void tick();
    // Valid only while the host still has its dialog: a close that ends the panel leaves none, so
    // take what you need from the dialog before such a close.
    MainDialog& dialog() const { return static_cast<MainDialog&>(*host_->dialog()); }
    // True only when both controls are in the given state. controls_enabled(false) is therefore
    // not the negation of controls_enabled(true): with one control on and one off, both calls give
    // false.
    bool controls_enabled(bool enabled) const {
        return slider_->isEnabled() == enabled && checkbox_->isEnabled() == enabled;
    }
    // As the next run finds the settings.
    static void start_next_run() { QtPreferences::reset_shared(); }

    std::optional<QTemporaryDir> config_;
    // Owns the widgets that the three raw pointers below refer to. They dangle once it is reset
    // and are good again after the next open_panel().
    std::unique_ptr<QWidget> window_;
    NativeView* host_ = nullptr;
    QSlider* slider_ = nullptr;
    QCheckBox* checkbox_ = nullptr;
};

void PanelWindowTest::init() {
    // The directory and the variable come before the reset, so settings created afterwards find
    // the new, empty place and not the one of the preceding test.
    config_.emplace();
    qputenv("XDG_CONFIG_HOME", config_->path().toLocal8Bit());
    QtPreferences::reset_shared();
    memory::midi_reset();
}

void PanelWindowTest::cleanup() {
    // The window goes first, while the settings object and the directory are still there for
    // whatever its destruction does.
    window_.reset();
    QtPreferences::reset_shared();
    config_.reset();
}

// The dialog must exist as soon as the window is loaded, before it is shown. Slider and checkbox
// are looked up by type, so a second one of either inside the host view would make the lookup
// ambiguous.
void PanelWindowTest::open_panel() {
    QString error;
    window_ = test_support::load_panel_window(error);
    QVERIFY2(window_ != nullptr, qPrintable(error));
    host_ = qobject_cast<NativeView*>(qobject_cast<QMainWindow*>(window_.get())->centralWidget());
    QVERIFY(host_ != nullptr && host_->dialog() != nullptr);
    slider_ = host_->findChild<QSlider*>();
    checkbox_ = host_->findChild<QCheckBox*>();
    window_->show();
    // Waits until the window system has really shown the window; the position, focus and mouse
    // checks that follow depend on that.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

// Hands the host the poll's own timer handle, as a timeout would, and returns when the poll's work
// is done. It needs a live dialog.
void PanelWindowTest::tick() { host_->timer_thunk(dialog().poll_timer().timer()); }

void PanelWindowTest::a_first_run_opens_centred_with_defaults_and_disabled_controls() {
    open_panel();
    const platform::WindowRef window = platform::qt::window_ref(window_.get());
    const platform::FloatRect frame = platform::window_frame(window);
    // Centring on 1280 by 720 gives x = (1280 - 368) / 2 = 456 and y = (720 - 136) / 2 = 292, so
    // the test relies on a screen of that size.
    QCOMPARE(frame.origin.x, (1280.0f - 368.0f) / 2);
    QCOMPARE(frame.origin.y, (720.0f - 136.0f) / 2);
    QCOMPARE(host_->size(), QSize(368, 136));
    QCOMPARE(slider_->value(), 0);
    QCOMPARE(slider_->maximum(), 32);
    QCOMPARE(checkbox_->checkState(), Qt::Checked);
    QVERIFY(controls_enabled(false));
    // With no destination present, opening must not send anything, although the controls already
    // have their defaults.
    QVERIFY(memory::midi_sent_messages().empty());

    const QTimer* poll = platform::qt::timer(dialog().poll_timer().timer());
    QVERIFY(poll->isActive());
    QCOMPARE(poll->interval(), 500);

    // These titles have no mnemonics, because finish_panel_window() has not run here;
    // menus_open_from_the_keyboard checks the same actions after it.
    const std::pair<const char*, const char*> titles[] = {
        {"actionAbout", "About RiffTap Panel"},
        {"actionHide", "Hide RiffTap Panel"},
        {"actionQuit", "Quit RiffTap Panel"},
        {"actionHelp", "RiffTap Panel Help"},
    };
    for (const auto& [name, title] : titles) {
        QCOMPARE(window_->findChild<QAction*>(QLatin1String(name))->text(), QLatin1String(title));
    }
    QCOMPARE(window_->findChild<QMenu*>(QStringLiteral("menuApplication"))->title(), QStringLiteral("RiffTap Panel"));
}

void PanelWindowTest::saved_settings_place_the_window_and_set_the_controls() {
    for (const auto& [key, value] : {std::pair{"x", 100}, {"y", 100}, {"mix", 20}, {"ring", 0}}) {
        QtPreferences::shared().set_int_value(QString::fromLatin1(key), value);
    }
    // Writes the values out before the shared object is dropped; the window must then get them
    // from the file and not from memory.
    QVERIFY(QtPreferences::shared().synchronize());
    start_next_run();

    open_panel();
    const platform::FloatRect frame = platform::window_frame(platform::qt::window_ref(window_.get()));
    QCOMPARE(frame.origin.x, 100.0f);
    // The frame's origin is its lower edge counted up from the bottom of the screen: 720 - 100 -
    // 136 = 484. A centred window could not show a mix-up of the two directions, since both give
    // 292.
    QCOMPARE(frame.origin.y, 720.0f - 100 - 136);  // "y" measures down from the top to the content's top
    QCOMPARE(slider_->value(), 20);
    QCOMPARE(checkbox_->checkState(), Qt::Unchecked);
}

void PanelWindowTest::the_device_appearing_enables_and_resynchronises_it() {
    open_panel();
    // A poll that finds no device must leave the controls disabled.
    tick();
    QVERIFY(controls_enabled(false));

    const MIDIEndpointRef device = memory::midi_add_destination(device_name);
    tick();
    QVERIFY(controls_enabled(true));
    // The device takes only relative steps, so its level is first forced to the bottom with 32
    // steps down, the slider's whole range. The slider stands at 0, so no steps up follow, and the
    // ring state is sent last.
    QCOMPARE(memory::midi_sent_messages(), repeated({{step_down, 32}, {ring_on, 1}}));

    memory::midi_remove_destination(device);
    tick();
    QVERIFY(controls_enabled(false));
}

void PanelWindowTest::user_changes_step_the_device_and_code_changes_do_not() {
    open_panel();
    memory::midi_add_destination(device_name);
    tick();
    // Drops the messages of the resynchronisation, so that the counts below cover the user's
    // changes alone.
    memory::midi_clear_sent();

    QTest::keyClick(slider_, Qt::Key_Right);
    QTest::keyClick(slider_, Qt::Key_Right);
    // Clicks near the left edge, on the box itself; the widget's centre may lie beyond the text,
    // where a click does not toggle it.
    QTest::mouseClick(checkbox_, Qt::LeftButton, {}, QPoint(8, checkbox_->height() / 2));
    QCOMPARE(memory::midi_sent_messages(), repeated({{step_up, 2}, {ring_off, 1}}));

    // Moves the slider from 2 to 9 from code. The count must stay at the 2 + 1 messages already
    // recorded, otherwise setting a control while loading settings would step the device.
    platform::control_set_int_value(platform::qt::view_ref(static_cast<QWidget*>(slider_)), 9);
    QCOMPARE(memory::midi_sent_messages().size(), 3u);
}

void PanelWindowTest::saved_values_reach_a_present_device_at_open_and_a_drag_steps_it() {
    QtPreferences::shared().set_int_value(QStringLiteral("mix"), 12);
    QtPreferences::shared().set_int_value(QStringLiteral("ring"), 1);
    QVERIFY(QtPreferences::shared().synchronize());
    start_next_run();
    // The device is there before the window opens, so opening has to synchronise it without a
    // tick.
    memory::midi_add_destination(device_name);

    open_panel();
    QVERIFY(controls_enabled(true));
    // Down 32 to reach the bottom, up 12 to the saved level, then the ring: 45 messages in this
    // order.
    QCOMPARE(memory::midi_sent_messages(), repeated({{step_down, 32}, {step_up, 12}, {ring_on, 1}}));

    // Drag the handle from its place to the slider's right end, in moves.
    memory::midi_clear_sent();
    // QSlider keeps its own way of filling a style option protected, so the fields that decide
    // where the handle is drawn are set here by hand.
    QStyleOptionSlider option;
    option.initFrom(slider_);
    option.minimum = slider_->minimum();
    option.maximum = slider_->maximum();
    option.sliderPosition = option.sliderValue = slider_->value();
    option.orientation = slider_->orientation();
    const QRect handle = slider_->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider_);
    QPoint at = handle.center();
    QTest::mousePress(slider_, Qt::LeftButton, {}, at);
    // The last move ends at or past the right edge, where the slider stops at its maximum. Each
    // event reports the left button as held, without which the slider would not take it as a drag.
    while (at.x() < slider_->width()) {
        at.rx() += 7;
        QMouseEvent move(QEvent::MouseMove, at, slider_->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(slider_, &move);
    }
    QTest::mouseRelease(slider_, Qt::LeftButton, {}, at);
    QCOMPARE(slider_->value(), 32);
    // A move of 7 pixels may pass over several levels at once, yet the device must get a step for
    // each: 32 - 12 = 20 in total.
    QCOMPARE(memory::midi_sent_messages(), repeated({{step_up, 32 - 12}}));
}

void PanelWindowTest::closing_the_window_saves_the_controls_and_the_position() {
    open_panel();
    platform::control_set_int_value(platform::qt::view_ref(static_cast<QWidget*>(slider_)), 12);
    platform::control_set_int_value(platform::qt::view_ref(static_cast<QWidget*>(checkbox_)), 0);
    // A QPointer turns null when its object is deleted, so it can show that the timer does not
    // outlive the dialog.
    const QPointer<QTimer> poll(platform::qt::timer(dialog().poll_timer().timer()));
    window_->close();
    QVERIFY(host_->dialog() == nullptr);
    // Objects given to deleteLater() go away only when this event is delivered. No event loop does
    // that here, so it is sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(poll.isNull());

    start_next_run();
    QCOMPARE(saved("mix"), std::optional<std::int32_t>(12));
    QCOMPARE(saved("ring"), std::optional<std::int32_t>(0));
    QCOMPARE(saved("x"), std::optional<std::int32_t>((1280 - 368) / 2));
    QCOMPARE(saved("y"), std::optional<std::int32_t>((720 - 136) / 2));
}

void PanelWindowTest::hide_minimises_and_the_end_closes_the_window() {
    open_panel();
    AppDelegate delegate;
    delegate.did_finish_launching(window_.get());
    window_->findChild<QAction*>(QStringLiteral("actionHide"))->trigger();
    QVERIFY(window_->isMinimized());

    // Ending the application must close the window even while it is minimised, and save as it
    // does: the ring's default of 1 is on disk afterwards.
    delegate.will_terminate();
    QVERIFY(!window_->isVisible());
    QVERIFY(host_->dialog() == nullptr);
    start_next_run();
    QCOMPARE(saved("ring"), std::optional<std::int32_t>(1));
}

// With a tray, the close button hides the window, keeps the panel polling
// and saves what a close saves; Quit then closes and saves again.
void PanelWindowTest::closing_hides_the_window_while_a_tray_shows_the_icon() {
    open_panel();
    bool tray = true;
    AppDelegate delegate({}, [&tray] { return tray; });
    QVERIFY(delegate.should_show_window_at_launch());
    delegate.did_finish_launching(window_.get());
    platform::control_set_int_value(platform::qt::view_ref(static_cast<QWidget*>(slider_)), 7);
    // The centred position 456, 292 becomes 496, 322. The saved "y" grows downwards as Qt's does,
    // so both offsets are added.
    window_->move(window_->pos() + QPoint(40, 30));

    window_->close();
    QVERIFY(!window_->isVisible());
    QVERIFY(host_->dialog() != nullptr);
    QVERIFY(dialog().poll_timer().timer() != nullptr);
    start_next_run();  // what is on disk
    QCOMPARE(saved("mix"), std::optional<std::int32_t>(7));
    QCOMPARE(saved("x"), std::optional<std::int32_t>((1280 - 368) / 2 + 40));
    QCOMPARE(saved("y"), std::optional<std::int32_t>((720 - 136) / 2 + 30));

    // Hidden, the panel still brings a device that appears into line.
    memory::midi_clear_sent();
    memory::midi_add_destination(device_name);
    tick();
    // Level 7 was set before the window was hidden, so the steps up come from the state the hidden
    // dialog still holds.
    QCOMPARE(memory::midi_sent_messages(), repeated({{step_down, 32}, {step_up, 7}, {ring_on, 1}}));

    // Changed after the first save, so finding 0 on disk proves that Quit saved again.
    platform::control_set_int_value(platform::qt::view_ref(static_cast<QWidget*>(checkbox_)), 0);
    window_->findChild<QAction*>(QStringLiteral("actionQuit"))->trigger();
    QVERIFY(host_->dialog() == nullptr);
    start_next_run();
    QCOMPARE(saved("ring"), std::optional<std::int32_t>(0));
}

// Without a tray, "Keep Running in the Background" (on by default, and for
// any stored value but 0) hides the window at a close and keeps it hidden
// at a --hidden launch; unchecked, it is stored at once, and the next close
// ends the panel.
void PanelWindowTest::without_a_tray_closing_hides_the_window_unless_the_item_is_off() {
    {
        // Writes the file directly to get a value the menu item itself would not store. The block
        // ends the QSettings object, which flushes it, before the next run reads the file.
        QSettings file(QtPreferences::default_path().path, QSettings::IniFormat);
        file.setValue(QStringLiteral("background"), 7);
    }
    start_next_run();
    open_panel();
    AppDelegate delegate(LaunchOptions{true, false, {}}, [] { return false; });
    QVERIFY(!delegate.should_show_window_at_launch());
    delegate.did_finish_launching(window_.get());
    auto* keep_running = window_->findChild<QAction*>(QStringLiteral("actionKeepRunning"));
    QVERIFY(keep_running != nullptr && keep_running->isCheckable() && keep_running->isChecked());
    window_->close();
    QVERIFY(!window_->isVisible());
    QVERIFY(host_->dialog() != nullptr);

    window_->show();
    // Triggering a checkable action toggles it, here from on to off; the check below finds 0 on
    // disk before any close could have saved it.
    keep_running->trigger();
    QVERIFY(!keep_running->isChecked());
    start_next_run();  // what is on disk
    QCOMPARE(saved("background"), std::optional<std::int32_t>(0));
    window_->close();
    QVERIFY(host_->dialog() == nullptr);
    start_next_run();
    // With the item off and no tray, a hidden launch would leave no way to reach the panel, so the
    // window is shown. With a tray the icon is enough, and it stays hidden.
    QVERIFY(AppDelegate(LaunchOptions{true, false, {}}, [] { return false; }).should_show_window_at_launch());
    QVERIFY(!AppDelegate(LaunchOptions{true, false, {}}, [] { return true; }).should_show_window_at_launch());
}

// The window's "Start at Login" is the tray's: checked by the entry when
// the menu opens, and it writes the entry.
void PanelWindowTest::start_at_login_in_the_window_menu_follows_the_entry() {
    open_panel();
    AppDelegate delegate;
    delegate.did_finish_launching(window_.get());
    auto* item = window_->findChild<QAction*>(QStringLiteral("actionStartAtLogin"));
    auto* menu = window_->findChild<QMenu*>(QStringLiteral("menuApplication"));
    QVERIFY(item != nullptr && menu != nullptr && item->isCheckable() && !item->isChecked());
    QVERIFY(menu->actions().contains(item));
    item->trigger();
    QVERIFY(QFileInfo::exists(autostart::entry_path()));
    // Takes the entry away behind the menu's back, leaving the item checked. The signal stands in
    // for opening the menu, which must read the entry again and uncheck the item.
    QVERIFY(QFile::remove(autostart::entry_path()));
    emit menu->aboutToShow();
    QVERIFY(!item->isChecked());
}

// The host must drop a dialog whose open() returns false, and a later close() of the view must
// cope with having none. The count stays 0 because a dialog that never opened has nothing to save.
void PanelWindowTest::a_dialog_that_cannot_open_is_deleted_unclosed() {
    int closes = 0;
    NativeView view(nullptr, [&closes](platform::ViewRef) { return std::make_unique<FailingDialog>(closes); });
    view.awake_from_interface();
    QVERIFY(view.dialog() == nullptr);
    view.close();
    QCOMPARE(closes, 0);
}

void PanelWindowTest::the_status_bar_tells_what_the_panel_is_doing() {
    open_panel();
    auto* status = window_->findChild<QLabel*>(QStringLiteral("statusLine"));
    QVERIFY(status != nullptr);
    // Outside the host view: the dialog's enabling never reaches it.
    QVERIFY(!host_->isAncestorOf(status));
    QVERIFY(qobject_cast<QMainWindow*>(window_.get())->statusBar()->isAncestorOf(status));
    QCOMPARE(status->text(), QStringLiteral("Looking for Velmorant RiffTap Pro\u2026"));

    const MIDIEndpointRef device = memory::midi_add_destination(device_name);
    memory::midi_set_address(device, "20:0");
    tick();
    QCOMPARE(status->text(), QStringLiteral("Connected to Velmorant RiffTap Pro (20:0)"));
    QVERIFY(status->isEnabled());

    memory::midi_remove_destination(device);
    // Removing the device alone would bring back the "Looking for" text; with the MIDI system gone
    // as well, the line must name that cause instead.
    memory::midi_set_system_present(false);
    tick();
    QCOMPARE(status->text(), QStringLiteral("No MIDI sequencer: load the snd-seq module"));
    QVERIFY(status->isEnabled());
    QVERIFY(controls_enabled(false));
}

void PanelWindowTest::the_slider_has_the_focus_from_the_start_or_once_enabled() {
    // With the device there, the slider has the focus from the start.
    const MIDIEndpointRef device = memory::midi_add_destination(device_name);
    open_panel();
    finish_panel_window(window_.get());
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QCOMPARE(QApplication::focusWidget(), slider_);
    // Closes the first window before the second is loaded, since init() does not run again within
    // a test.
    window_.reset();

    // Without it, the slider takes the focus when the device comes.
    memory::midi_remove_destination(device);
    open_panel();
    finish_panel_window(window_.get());
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QVERIFY(!slider_->isEnabled());

    memory::midi_add_destination(device_name);
    tick();
    QCOMPARE(QApplication::focusWidget(), slider_);
}

void PanelWindowTest::the_status_line_writes_each_change_once() {
    std::FILE* stream = std::tmpfile();
    QVERIFY(stream != nullptr);
    MIDIClientRef client = 0;
    MIDIClientCreate("status", nullptr, nullptr, &client);
    StatusLabel label;
    QStringList shown;
    QObject::connect(&label, &StatusLabel::shown, [&shown](const QString& text) { shown << text; });
    {
        DeviceStatus status;
        // The status object owns the listener, and the listener refers back to the status, the
        // label and the stream. Label and stream are therefore created first and outlive the inner
        // block.
        status.changed().set_functor(std::make_unique<StatusLine>(status, &label, stream));
        status.update(client, 0);
        // Repeats the state just reported. Of the six updates in this block three change nothing,
        // so three texts are expected from the label and three lines in the stream.
        status.update(client, 0);
        const MIDIEndpointRef device = memory::midi_add_destination(device_name);
        memory::midi_set_address(device, "20:0");
        status.update(client, device);
        status.update(client, device);
        memory::midi_set_system_present(false);
        status.update(client, 0);
        status.update(client, 0);
    }
    QCOMPARE(label.text(), QStringLiteral("No MIDI sequencer: load the snd-seq module"));
    // What the tray's tooltip follows: each change once.
    QCOMPARE(shown, QStringList({QStringLiteral("Looking for Velmorant RiffTap Pro\u2026"),
                                 QStringLiteral("Connected to Velmorant RiffTap Pro (20:0)"),
                                 QStringLiteral("No MIDI sequencer: load the snd-seq module")}));
    // Going back to the start is needed to read what was written, and C requires such a
    // repositioning between writing and reading the same stream.
    QCOMPARE(std::fseek(stream, 0, SEEK_SET), 0);
    QByteArray written(4096, '\0');
    // Cuts the buffer to the bytes really read, so the comparison also fails on extra output after
    // the last line.
    written.resize(static_cast<qsizetype>(std::fread(written.data(), 1, 4096, stream)));
    std::fclose(stream);
    QCOMPARE(written, QByteArray("Looking for Velmorant RiffTap Pro\u2026\n"
                                 "Connected to Velmorant RiffTap Pro (20:0)\n"
                                 "No MIDI sequencer: load the snd-seq module\n"));
}

void PanelWindowTest::the_level_label_shows_the_level_and_names_the_slider() {
    QtPreferences::shared().set_int_value(QStringLiteral("mix"), 12);
    QVERIFY(QtPreferences::shared().synchronize());
    start_next_run();
    memory::midi_add_destination(device_name);
    open_panel();
    finish_panel_window(window_.get());

    auto* label = window_->findChild<QLabel*>(QStringLiteral("levelLabel"));
    QVERIFY(label != nullptr);
    QCOMPARE(label->buddy(), slider_);
    // The ampersand marks the mnemonic and is not drawn; text() returns it as it was set.
    QCOMPARE(label->text(), QStringLiteral("&Mix level: 12"));
    QTest::keyClick(slider_, Qt::Key_Right);
    QCOMPARE(label->text(), QStringLiteral("&Mix level: 13"));
    // Alt+M, the label's mnemonic, takes the focus to the slider.
    checkbox_->setFocus();
    QTest::keyClick(window_.get(), Qt::Key_M, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), slider_);

    QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(slider_);
    QVERIFY(slider != nullptr);
    // The accessible name has neither the ampersand nor the number: the level is told by the value
    // interface, so a screen reader does not get it twice.
    QCOMPARE(slider->text(QAccessible::Name), QStringLiteral("Mix level"));
    QCOMPARE(slider->role(), QAccessible::Slider);
    QVERIFY(slider->valueInterface() != nullptr);
    QCOMPARE(slider->valueInterface()->currentValue().toInt(), 13);
    bool labelled = false;
    // The relation must lead back to this very label, which a matching name alone would not prove.
    for (const auto& [other, relation] : slider->relations(QAccessible::Label)) {
        labelled = labelled || other->object() == label;
    }
    QVERIFY(labelled);

    QAccessibleInterface* ring = QAccessible::queryAccessibleInterface(checkbox_);
    QVERIFY(ring != nullptr);
    QCOMPARE(ring->text(QAccessible::Name), QStringLiteral("Ring"));
    QCOMPARE(ring->role(), QAccessible::CheckBox);
}

void PanelWindowTest::menus_open_from_the_keyboard() {
    open_panel();
    finish_panel_window(window_.get());
    const std::pair<const char*, const char*> titles[] = {
        {"actionAbout", "&About RiffTap Panel"},
        {"actionHide", "&Hide RiffTap Panel"},
        {"actionQuit", "&Quit RiffTap Panel"},
        {"actionHelp", "&RiffTap Panel Help"},
    };
    for (const auto& [name, title] : titles) {
        QCOMPARE(window_->findChild<QAction*>(QLatin1String(name))->text(), QLatin1String(title));
    }
    auto* application_menu = window_->findChild<QMenu*>(QStringLiteral("menuApplication"));
    auto* help_menu = window_->findChild<QMenu*>(QStringLiteral("menuHelp"));
    QCOMPARE(application_menu->title(), QStringLiteral("&RiffTap Panel"));
    QCOMPARE(help_menu->title(), QStringLiteral("&Help"));

    // Keyboard shortcuts work only in the active window, so the key presses wait for activation.
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QTest::keyClick(window_.get(), Qt::Key_R, Qt::AltModifier);
    QVERIFY(test_support::wait_for_event([&] { return application_menu->isVisible(); }));
    // An open menu takes the keyboard, so it has to close before Alt+H can reach the menu bar.
    application_menu->close();
    QTest::keyClick(window_.get(), Qt::Key_H, Qt::AltModifier);
    QVERIFY(test_support::wait_for_event([&] { return help_menu->isVisible(); }));
    help_menu->close();
}

// The icon built into the program is the rendered bitmaps, pixel for pixel,
// at every size from 16 to 64 px.
void PanelWindowTest::the_window_has_an_icon() {
    open_panel();
    finish_panel_window(window_.get());
    const QIcon icon = window_->windowIcon();
    const QList<QSize> sizes{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
    QCOMPARE(icon.availableSizes(), sizes);
    for (const QSize& size : sizes) {
        // Both places take the width, so size 16 reads from the "16x16" directory.
        const QString rendered_path =
            QStringLiteral(RIFFTAP_RENDERED_ICONS "/%1x%1/apps/io.github.rifftap.panel.png").arg(size.width());
        // Images of different formats never compare equal, so both sides are converted to the same
        // one first.
        const QImage rendered = QImage(rendered_path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QVERIFY2(!rendered.isNull(), qPrintable(rendered_path));
        const QImage built_in = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(built_in, rendered);
    }
}

// Creates the QApplication that widgets need and runs the slots. The class is declared in a source
// file, so its moc output has to be included after it.
QTEST_MAIN(PanelWindowTest)
#include "panel_window_test.moc"
