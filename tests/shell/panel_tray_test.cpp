// The tray icon's menu and tooltip on real widgets (offscreen, where no tray
// shows the icon): the Start at Login check mark follows the autostart entry,
// whoever made or removed it; the item writes and removes the entry; the
// tooltip follows the status line; the show/hide item names what it does.
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtTest/QtTest>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStatusBar>

#include <optional>

#include "shell/desktop/autostart.h"
#include "shell/desktop/panel_tray.h"
#include "shell/window/status_line.h"

class PanelTrayTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { config_.reset(); }
    void start_at_login_follows_the_entry_made_or_removed_by_hand();
    void the_tooltip_follows_the_status_line_and_the_item_names_what_it_does();

private:
    QAction* item(PanelTray& tray, const char* name) { return tray.menu().findChild<QAction*>(QLatin1String(name)); }
    // What the user sees when the menu opens.
    static void open_menu(PanelTray& tray) { emit tray.menu().aboutToShow(); }

    std::optional<QTemporaryDir> config_;
    QMainWindow window_;
    StatusLabel* status_ = nullptr;
};

void PanelTrayTest::init() {
    config_.emplace();
    qputenv("XDG_CONFIG_HOME", config_->path().toLocal8Bit());
    if (status_ == nullptr) {
        status_ = new StatusLabel(window_.statusBar());
        status_->setObjectName(QStringLiteral("statusLine"));
    }
}

void PanelTrayTest::start_at_login_follows_the_entry_made_or_removed_by_hand() {
    PanelTray tray(&window_, {});
    QAction* start_at_login = item(tray, "trayStartAtLogin");
    QVERIFY(start_at_login != nullptr && start_at_login->isCheckable());
    open_menu(tray);
    QVERIFY(!start_at_login->isChecked());

    // Made by hand, as a user's desktop settings make one.
    const QString path = autostart::entry_path();
    QVERIFY(path.startsWith(config_->path() + QStringLiteral("/autostart/")));
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile own(path);
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.write("[Desktop Entry]\nType=Application\nName=Mine\nExec=rifftap-panel\n");
    own.close();
    open_menu(tray);
    QVERIFY(start_at_login->isChecked());

    // Turned off by hand with Hidden=true, as the XDG Autostart standard has it.
    QVERIFY(own.open(QIODevice::Append));
    own.write("Hidden=true\n");
    own.close();
    open_menu(tray);
    QVERIFY(!start_at_login->isChecked());

    // The item writes the panel's own entry, and removes it.
    start_at_login->trigger();
    QVERIFY(start_at_login->isChecked());
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), autostart::entry_text());
    start_at_login->trigger();
    QVERIFY(!start_at_login->isChecked());
    QVERIFY(!QFileInfo::exists(path));
}

void PanelTrayTest::the_tooltip_follows_the_status_line_and_the_item_names_what_it_does() {
    status_->show_status(QStringLiteral("Looking for Velmorant RiffTap Pro\u2026"));
    int shown = 0;
    int hidden = 0;
    int quits = 0;
    PanelTray tray(&window_, {[&shown] { ++shown; }, [&hidden] { ++hidden; }, [&quits] { ++quits; }});
    QCOMPARE(tray.icon().toolTip(), QStringLiteral("Looking for Velmorant RiffTap Pro\u2026"));
    status_->show_status(QStringLiteral("Connected to Velmorant RiffTap Pro (20:0)"));
    QCOMPARE(tray.icon().toolTip(), QStringLiteral("Connected to Velmorant RiffTap Pro (20:0)"));

    QAction* show_hide = item(tray, "trayShowHide");
    window_.hide();
    open_menu(tray);
    QCOMPARE(show_hide->text(), QStringLiteral("Show Window"));
    show_hide->trigger();
    QCOMPARE(shown, 1);
    window_.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window_));
    open_menu(tray);
    QCOMPARE(show_hide->text(), QStringLiteral("Hide Window"));
    show_hide->trigger();
    QCOMPARE(hidden, 1);
    item(tray, "trayQuit")->trigger();
    QCOMPARE(quits, 1);
}

QTEST_MAIN(PanelTrayTest)
#include "panel_tray_test.moc"
