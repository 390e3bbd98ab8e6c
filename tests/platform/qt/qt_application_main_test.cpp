// application_main end to end, once per process: the interface loads with the
// registered classes, the delegate decides whether the last window's closing
// ends the application, and the loop ends with status 0.
//
//   qt_application_main_test last-window   the delegate answers true; closing the window ends it
//   qt_application_main_test terminate     the delegate answers false; application_terminate ends it

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/qt/host_view.h"
#include "platform/qt/qt_class_registry.h"
#include "platform/qt/qt_handles.h"
#include "platform/window_services.h"

namespace {

struct Record {
    bool terminate_with_last_window = true;
    int wakes = 0;
    bool launched_main_window = false;
    bool quits_on_last_window = false;
    QString application_name;
    bool terminated = false;
} record;

// Stands in for the shell's NativeView: once the loop runs it closes its
// window, and in the terminate case then asks the application to end.
class StandInView : public platform::qt::HostView {
    Q_OBJECT

public:
    using HostView::HostView;

    void awake_from_interface() override {
        ++record.wakes;
        QTimer::singleShot(0, this, [this] {
            window()->close();
            if (!record.terminate_with_last_window) platform::application_terminate(platform::qt::view_ref(this));
        });
    }
};

class StandInDelegate : public platform::qt::ApplicationDelegate {
public:
    bool should_terminate_after_last_window_closed() override { return record.terminate_with_last_window; }
    void did_finish_launching(QWidget* window) override {
        record.launched_main_window = qobject_cast<QMainWindow*>(window) != nullptr;
        record.quits_on_last_window = QGuiApplication::quitOnLastWindowClosed();
        record.application_name = QCoreApplication::applicationName();
    }
    void will_terminate() override { record.terminated = true; }
};

bool check(bool ok, const char* what) {
    if (!ok) std::printf("FAIL: %s\n", what);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || (std::strcmp(argv[1], "last-window") != 0 && std::strcmp(argv[1], "terminate") != 0)) {
        std::printf("usage: %s last-window|terminate\n", argv[0]);
        return 2;
    }
    record.terminate_with_last_window = std::strcmp(argv[1], "last-window") == 0;
    platform::qt::ClassRegistry& classes = platform::qt::ClassRegistry::shared();
    classes.register_widget_class(QStringLiteral("NativeView"),
                                  [](QWidget* parent) { return new StandInView(parent); });
    classes.set_application_delegate([] { return std::make_unique<StandInDelegate>(); });

    const int status = platform::application_main(argc, argv);

    bool ok = check(status == 0, "the loop ends with status 0");
    ok = check(record.wakes == 1, "the host view wakes once") && ok;
    ok = check(record.launched_main_window, "the delegate gets the window") && ok;
    ok = check(record.quits_on_last_window == record.terminate_with_last_window, "the delegate decides") && ok;
    ok = check(record.application_name == QStringLiteral("rifftap-panel"), "the application's name") && ok;
    ok = check(record.terminated, "the delegate hears the end") && ok;
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}

#include "qt_application_main_test.moc"
