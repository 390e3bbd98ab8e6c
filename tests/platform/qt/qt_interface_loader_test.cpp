// The real interface file, loaded with the system's classes made through the
// registry, its menus titled by key, and the bundle information beside it.

#include <QtTest/QtTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSlider>

#include <memory>

#include "platform/qt/host_view.h"
#include "platform/qt/interface_loader.h"
#include "platform/qt/qt_handles.h"
#include "platform/qt/qt_resources.h"
#include "platform/window_services.h"

using namespace platform;
using qt::view_ref;

namespace {

// Stands in for the shell's NativeView.
class StandInView : public qt::HostView {
    Q_OBJECT

public:
    using HostView::HostView;

    void awake_from_interface() override {
        // Counted and not just flagged, so that a second wake would be noticed.
        ++wakes;
        // Taken at the moment of waking: a later count would be 3 even if the view had been woken
        // before its children were made.
        subviews_at_wake = view_subview_count(view_ref(this));
    }

    int wakes = 0;
    // -1 means never woken, which 0 would confuse with a wake in an empty view.
    int subviews_at_wake = -1;
};

// Stands in for the shell's AutoMenuTitles.
class StandInTitles : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString about READ about CONSTANT)
    Q_PROPERTY(QString hide READ hide CONSTANT)
    Q_PROPERTY(QString quit READ quit CONSTANT)
    Q_PROPERTY(QString help READ help CONSTANT)

public:
    // These titles differ from each other and from those in the interface file, so a title found
    // in a menu tells which property, or which source, it came from.
    QString name() const { return QStringLiteral("Tap"); }
    QString about() const { return QStringLiteral("About Tap"); }
    QString hide() const { return QStringLiteral("Hide Tap"); }
    QString quit() const { return QStringLiteral("Quit Tap"); }
    QString help() const { return QStringLiteral("Tap Help"); }
};

// Loads the interface with a registry and a loader that both end with this call, so the returned
// window must not depend on either. The caller owns the window; it is null when the load fails.
std::unique_ptr<QWidget> load_panel(bool with_titles) {
    qt::ClassRegistry registry;
    registry.register_widget_class(QStringLiteral("NativeView"),
                                   [](QWidget* parent) { return new StandInView(parent); });
    // Without this class the menus keep the titles written in the file.
    if (with_titles) registry.set_menu_titles_class([] { return std::make_unique<StandInTitles>(); });
    qt::InterfaceLoader loader(registry);
    std::unique_ptr<QWidget> window = loader.load_file(qt::interface_file_path());
    // The reason is printed here because the loader that holds it is gone once the function
    // returns.
    if (window == nullptr) qWarning("%s", qPrintable(loader.error_string()));
    return window;
}

// Looks for a menu of that object name first, then for an action. When neither exists it returns a
// text such as "(no actionQuit)", so the comparison fails with a readable message and no null
// pointer is used.
QString title_of(const QWidget& window, const QString& name) {
    if (const auto* menu = window.findChild<QMenu*>(name)) return menu->title();
    if (const auto* action = window.findChild<QAction*>(name)) return action->text();
    return QStringLiteral("(no %1)").arg(name);
}

}  // namespace

// Qt Test runs each private slot as a test, except that a slot ending in `_data` supplies the rows
// for the slot of the same name without the ending.
class InterfaceLoaderTest : public QObject {
    Q_OBJECT

private slots:
    void host_view_holds_the_tagged_controls();
    void content_is_368_by_136();
    void menus_are_titled_by_key_data();
    void menus_are_titled_by_key();
    void missing_file_says_why();
    void designer_plugins_stay_unloaded();
    void bundle_information_is_built_in_beside_the_interface();
};

void InterfaceLoaderTest::host_view_holds_the_tagged_controls() {
    const std::unique_ptr<QWidget> window = load_panel(true);
    auto* main_window = qobject_cast<QMainWindow*>(window.get());
    // This catches a failed load as well as a window of another class, since the cast gives null
    // for both. `QVERIFY` leaves the slot on failure, which keeps the lines below from using a
    // null pointer.
    QVERIFY(main_window != nullptr);
    QCOMPARE(main_window->windowTitle(), QStringLiteral("RiffTap Panel"));
    auto* host = qobject_cast<StandInView*>(main_window->centralWidget());
    QVERIFY(host != nullptr);
    QCOMPARE(host->objectName(), QStringLiteral("hostView"));
    QCOMPARE(host->wakes, 1);
    QCOMPARE(host->subviews_at_wake, 3);  // woken once its contents exist

    // One lookup starts at the window and the other at the host view, so tags must be found from
    // both.
    auto* slider = qobject_cast<QSlider*>(qt::widget(view_with_tag(view_ref(window.get()), 10)));
    auto* checkbox = qobject_cast<QCheckBox*>(qt::widget(view_with_tag(view_ref(host), 20)));
    QVERIFY(slider != nullptr);
    QVERIFY(checkbox != nullptr);
    QCOMPARE(slider->orientation(), Qt::Horizontal);
    QCOMPARE(slider->minimum(), 0);
    QCOMPARE(slider->maximum(), 32);
    // The ampersand marks the letter after it as the keyboard mnemonic and is part of the text Qt
    // returns.
    QCOMPARE(checkbox->text(), QStringLiteral("Rin&g"));
    // The slider's label first: it is enabled and disabled with the controls.
    QCOMPARE(view_subview_count(view_ref(host)), 3);
    QVERIFY(qobject_cast<QLabel*>(qt::widget(view_subview_at(view_ref(host), 0))) != nullptr);
    // Together with the label at 0 this fixes the order of the subviews: slider at 1, checkbox at
    // 2.
    QCOMPARE(view_subview_at(view_ref(host), 1), view_ref(slider));
    QCOMPARE(view_subview_at(view_ref(host), 2), view_ref(checkbox));
}

void InterfaceLoaderTest::content_is_368_by_136() {
    const std::unique_ptr<QWidget> window = load_panel(true);
    // The layout gives the widgets their final sizes when the window is shown, so measuring before
    // it is exposed could read other numbers.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The central widget is measured and not the window, whose height would include the menu bar.
    const FloatRect bounds = view_bounds(view_ref(qobject_cast<QMainWindow*>(window.get())->centralWidget()));
    QCOMPARE(bounds.size.width, 368.0f);
    QCOMPARE(bounds.size.height, 136.0f);
}

void InterfaceLoaderTest::menus_are_titled_by_key_data() {
    // Columns must be declared before the first row, and their names and types must match the
    // `QFETCH` lines of the test.
    QTest::addColumn<bool>("with_titles");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::newRow("application menu") << true << QStringLiteral("menuApplication") << QStringLiteral("Tap");
    QTest::newRow("about") << true << QStringLiteral("actionAbout") << QStringLiteral("About Tap");
    QTest::newRow("hide") << true << QStringLiteral("actionHide") << QStringLiteral("Hide Tap");
    QTest::newRow("quit") << true << QStringLiteral("actionQuit") << QStringLiteral("Quit Tap");
    QTest::newRow("help item") << true << QStringLiteral("actionHelp") << QStringLiteral("Tap Help");
    // Here the titles object is present, but this menu has no key and so must keep the title from
    // the file.
    QTest::newRow("help menu, no key") << true << QStringLiteral("menuHelp") << QStringLiteral("&Help");
    QTest::newRow("quit, no titles object")
        << false << QStringLiteral("actionQuit") << QStringLiteral("Quit RiffTap Panel");
}

void InterfaceLoaderTest::menus_are_titled_by_key() {
    QFETCH(bool, with_titles);
    QFETCH(QString, name);
    QFETCH(QString, title);
    const std::unique_ptr<QWidget> window = load_panel(with_titles);
    QVERIFY(window != nullptr);
    QCOMPARE(title_of(*window, name), title);
    // Checked in every row, with and without titles: giving the action a new text must not cost it
    // its shortcut.
    QCOMPARE(window->findChild<QAction*>(QStringLiteral("actionQuit"))->shortcut(),
             QKeySequence(QStringLiteral("Ctrl+Q")));
}

void InterfaceLoaderTest::missing_file_says_why() {
    // An empty registry is enough, since there is no file to take class names from.
    const qt::ClassRegistry registry;
    qt::InterfaceLoader loader(registry);
    QVERIFY(loader.load_file(QStringLiteral("/nonexistent/panel.ui")) == nullptr);
    // The message must name the path, so that a user can tell which file was looked for.
    QVERIFY2(loader.error_string().contains(QStringLiteral("/nonexistent/panel.ui")),
             qPrintable(loader.error_string()));
}

// Debian's Designer plugin for QQuickWidget would bring Qt Quick into the panel.
void InterfaceLoaderTest::designer_plugins_stay_unloaded() {
    // Taken before the load, so the comparison shows that loading left the application's plugin
    // search paths as they were.
    const QStringList library_paths = QCoreApplication::libraryPaths();
    // The window is destroyed at the end of this statement; what counts here is what the load did
    // to the process.
    QVERIFY(load_panel(true) != nullptr);
    QCOMPARE(QCoreApplication::libraryPaths(), library_paths);
    // On Linux this file lists everything mapped into the process, so a library pulled in by a
    // plugin appears in it by path.
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    // The text is a prefix, so it also matches libraries such as libQt6QuickWidgets.
    QVERIFY(!maps.readAll().contains("libQt6Quick"));
}

void InterfaceLoaderTest::bundle_information_is_built_in_beside_the_interface() {
    // A path that begins with a colon is a Qt resource, compiled into the program, so the panel
    // needs no interface file on disk.
    QCOMPARE(QFileInfo(qt::interface_file_path()).absolutePath(), QStringLiteral(":/rifftap-panel"));
    // The caller owns the returned string, hence the release below.
    const StringRef name = bundle_copy_info_value("CFBundleName");
    QCOMPARE(QString::fromUtf8(string_utf8(name)), QStringLiteral("RiffTap Panel"));
    string_release(name);
    // An unknown key gives null and leaves nothing to release.
    QCOMPARE(bundle_copy_info_value("NoSuchKey"), nullptr);
}

// Supplies `main` with the application object, which must exist before any widget is made.
QTEST_MAIN(InterfaceLoaderTest)
#include "qt_interface_loader_test.moc"
