// panel_screenshots FOLDER [SUFFIX]
// Renders the panel's window as the shell builds it, in the user's language,
// with the device on the in-memory MIDI system, into
// FOLDER/panel-waitingSUFFIX.png (no device yet) and
// FOLDER/panel-connectedSUFFIX.png (the device found at "129:0", where the
// sequencer puts rifftap-emulator's client when the panel's came first) and
// FOLDER/panel-two-unitsSUFFIX.png (a second unit beside it).
// For the README; not a test. Runs on any Qt platform: on X11 with a window
// manager the pictures are taken from the screen, the window's decorations
// included; elsewhere (offscreen) the window draws itself without them. Its
// settings live in a temporary folder.

#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextStream>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>

#include <memory>

#include "device/main_dialog.h"
#include "platform/memory/memory_midi.h"
#include "platform/qt/qt_handles.h"
#include "platform/qt/qt_preferences.h"
#include "shell/app/translations.h"
#include "shell/window/native_view.h"
#include "shell/window/panel_window.h"
#include "tests/support/panel_window_loader.h"

namespace {

// Lets the window system map, decorate and paint the window.
void settle() {
    QEventLoop loop;
    QTimer::singleShot(700, &loop, &QEventLoop::quit);
    loop.exec();
}

bool save_picture(QWidget& window, const QString& path) {
    settle();
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        const QRect frame = window.frameGeometry();
        return window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).save(path);
    }
    return window.grab().save(path);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2 && argc != 3) {
        QTextStream(stderr) << "usage: panel_screenshots FOLDER [SUFFIX]\n";
        return 2;
    }
    install_translations();
    const QString suffix = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    platform::qt::QtPreferences::reset_shared();
    platform::qt::QtPreferences::shared().set_int_value(QStringLiteral("mix"), 12);
    platform::qt::QtPreferences::shared().set_int_value(QStringLiteral("ring"), 1);
    platform::qt::QtPreferences::shared().synchronize();
    platform::qt::QtPreferences::reset_shared();

    QString error;
    const std::unique_ptr<QWidget> window = test_support::load_panel_window(error);
    if (window == nullptr) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    finish_panel_window(window.get());
    window->show();
    bool saved = save_picture(*window, folder.filePath(QStringLiteral("panel-waiting%1.png").arg(suffix)));

    auto* host = qobject_cast<NativeView*>(qobject_cast<QMainWindow*>(window.get())->centralWidget());
    auto& dialog = static_cast<MainDialog&>(*host->dialog());
    const MIDIEndpointRef first = memory::midi_add_destination(device_name);
    memory::midi_set_address(first, "129:0");
    host->timer_thunk(dialog.poll_timer().timer());
    saved = save_picture(*window, folder.filePath(QStringLiteral("panel-connected%1.png").arg(suffix))) && saved;

    // A second unit of the same name: the Unit menu and the status line say which one is driven.
    memory::midi_set_unit(first, "RTP0001", kUnitIDSerialNumber);
    const MIDIEndpointRef second = memory::midi_add_destination(device_name);
    memory::midi_set_address(second, "133:0");
    memory::midi_set_unit(second, "RTP0002", kUnitIDSerialNumber);
    host->timer_thunk(dialog.poll_timer().timer());
    saved = save_picture(*window, folder.filePath(QStringLiteral("panel-two-units%1.png").arg(suffix))) && saved;
    return saved ? 0 : 1;
}
