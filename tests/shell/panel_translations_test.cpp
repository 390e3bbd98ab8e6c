// The panel in the user's language (LANGUAGE, set by CTest for each run of
// this test): the window's texts, the menus, the status line, the tray's
// menu and a Qt dialog's button come out translated, and the device's name
// stays byte for byte what the device is called. Real widgets on the
// offscreen platform, the real interface file, the in-memory MIDI system.
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtTest/QtTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

#include <memory>
#include <optional>

#include "device/device_name.h"
#include "platform/memory/memory_midi.h"
#include "platform/qt/interface_loader.h"
#include "platform/qt/qt_class_registry.h"
#include "platform/qt/qt_resources.h"
#include "shell/app/panel_classes.h"
#include "shell/app/translations.h"
#include "shell/desktop/panel_tray.h"
#include "shell/window/status_line.h"
#include "tests/support/panel_window_loader.h"

namespace {

// What a user of each language reads; `language` is LANGUAGE's value.
struct Expected {
    const char* language;
    const char* level;           // the slider's label
    const char* help_menu;       // the menu bar's second menu
    const char* quit_item;       // the application menu's last item
    const char* looking;         // the status line without the device
    const char* start_at_login;  // in the tray's menu and the window's
    const char* keep_running;    // the window's "Keep Running in the Background"
    const char* cancel;          // Qt's own button
    const char* busy;            // the status line while jackd (pid 812) holds the device
    const char* busy_unnamed;    // ... while a program that cannot be named holds it
};

const Expected expectations[] = {
    {"en", "&Mix level: 0", "&Help", "Quit RiffTap Panel", "Looking for Velmorant RiffTap Pro\u2026", "Start at Login",
     "Keep Running in the Background", "Cancel", "Velmorant RiffTap Pro is in use by jackd (pid 812)",
     "Velmorant RiffTap Pro is in use by another program"},
    {"de", "&Mischpegel: 0", "&Hilfe", "RiffTap Panel beenden", "Suche nach Velmorant RiffTap Pro\u2026",
     "Bei der Anmeldung starten", "Im Hintergrund weiterlaufen", "Abbrechen",
     "Velmorant RiffTap Pro wird von jackd (PID 812) verwendet",
     "Velmorant RiffTap Pro wird von einem anderen Programm verwendet"},
    {"fr", "Niveau de &mixage : 0", "&Aide", "Quitter RiffTap Panel", "Recherche de Velmorant RiffTap Pro\u2026",
     "Démarrer à la connexion", "Continuer en arrière-plan", "Annuler",
     "Velmorant RiffTap Pro est utilisé par jackd (pid 812)",
     "Velmorant RiffTap Pro est utilisé par un autre programme"},
    {"es", "Nivel de &mezcla: 0", "A&yuda", "Salir de RiffTap Panel", "Buscando Velmorant RiffTap Pro\u2026",
     "Iniciar al iniciar sesión", "Seguir en segundo plano", "Cancelar",
     "Velmorant RiffTap Pro está en uso por jackd (pid 812)", "Velmorant RiffTap Pro está en uso por otro programa"},
};

// The text with its mnemonic marks taken out, as a user reads it.
QString shown(QString text) { return text.remove(QLatin1Char('&')); }

}  // namespace

class PanelTranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void the_window_speaks_the_users_language();
};

void PanelTranslationsTest::the_window_speaks_the_users_language() {
    const QString language = qEnvironmentVariable("LANGUAGE");
    const Expected* expected = nullptr;
    for (const Expected& candidate : expectations) {
        if (language == QLatin1String(candidate.language)) expected = &candidate;
    }
    QVERIFY2(expected != nullptr, "LANGUAGE names a language this test does not know");

    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    memory::midi_reset();
    install_translations();

    QString error;
    const std::unique_ptr<QWidget> window = test_support::load_panel_window(error);
    QVERIFY2(window != nullptr, qPrintable(error));

    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("levelLabel"))->text(), QString::fromUtf8(expected->level));
    QCOMPARE(shown(window->findChild<QMenu*>(QStringLiteral("menuHelp"))->title()),
             shown(QString::fromUtf8(expected->help_menu)));
    QCOMPARE(shown(window->findChild<QAction*>(QStringLiteral("actionQuit"))->text()),
             QString::fromUtf8(expected->quit_item));
    const QString status = window->findChild<StatusLabel*>(QStringLiteral("statusLine"))->status();
    QCOMPARE(status, QString::fromUtf8(expected->looking));
    // The device's name, byte for byte.
    QVERIFY(status.toUtf8().contains(QByteArray(device_name)));

    // The holder's name is never translated; one without a name is not named.
    QCOMPARE(StatusLine::text_of(DeviceStatus::State::busy, {}, 812, QStringLiteral("jackd")),
             QString::fromUtf8(expected->busy));
    QCOMPARE(StatusLine::text_of(DeviceStatus::State::busy, {}, 0, {}), QString::fromUtf8(expected->busy_unnamed));
    QCOMPARE(StatusLine::text_of(DeviceStatus::State::busy, {}, 812, {}), QString::fromUtf8(expected->busy_unnamed));

    QCOMPARE(window->findChild<QAction*>(QStringLiteral("actionStartAtLogin"))->text(),
             QString::fromUtf8(expected->start_at_login));
    QCOMPARE(window->findChild<QAction*>(QStringLiteral("actionKeepRunning"))->text(),
             QString::fromUtf8(expected->keep_running));

    PanelTray tray(window.get(), {});
    QCOMPARE(tray.menu().findChild<QAction*>(QStringLiteral("trayStartAtLogin"))->text(),
             QString::fromUtf8(expected->start_at_login));

    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    QCOMPARE(shown(buttons.button(QDialogButtonBox::Cancel)->text()), QString::fromUtf8(expected->cancel));
}

QTEST_MAIN(PanelTranslationsTest)
#include "panel_translations_test.moc"
