// The user's folders from the environment: an XDG_* variable that is unset,
// empty or relative gives way to its default under the home folder; HOME
// unset or empty gives way to the password database; a relative HOME, or no
// home at all, is an error that names HOME, and only where a folder needs it.
// Run as a user the password database knows (the home rows expect its home)
// and as one it does not (as_unknown_user.sh: the same rows expect an error).

#include <QtCore/QFile>
#include <QtTest/QtTest>

#include <pwd.h>
#include <unistd.h>

#include <optional>

#include "platform/qt/user_folders.h"

namespace {

using Variable = std::optional<QByteArray>;  // none: unset

// The home the password database has for this user, or empty.
QString password_home() {
    const passwd* entry = ::getpwuid(::geteuid());
    return entry == nullptr ? QString() : QFile::decodeName(entry->pw_dir);
}

void set(const char* name, const Variable& value) {
    if (value) {
        qputenv(name, *value);
    } else {
        qunsetenv(name);
    }
}

// `expected` (empty: an error that names HOME) against what was found.
void compare(const platform::qt::UserPath& found, const QString& expected) {
    QCOMPARE(found.path, expected);
    if (expected.isEmpty()) {
        QVERIFY2(found.error.contains(QLatin1String("HOME")), qPrintable(found.error));
    } else {
        QCOMPARE(found.error, QString());
    }
}

}  // namespace

Q_DECLARE_METATYPE(Variable)

class UserFoldersTest : public QObject {
    Q_OBJECT

private slots:
    void folders_follow_the_environment_data();
    void folders_follow_the_environment();
};

void UserFoldersTest::folders_follow_the_environment_data() {
    QTest::addColumn<Variable>("home");
    QTest::addColumn<Variable>("config_home");  // XDG_CONFIG_HOME
    QTest::addColumn<Variable>("cache_home");   // XDG_CACHE_HOME
    QTest::addColumn<Variable>("runtime_dir");  // XDG_RUNTIME_DIR
    // What each finder answers; an empty home, config or cache folder is an
    // error that names HOME (the autostart folder is the config folder's).
    QTest::addColumn<QString>("home_folder");
    QTest::addColumn<QString>("config");
    QTest::addColumn<QString>("cache");
    QTest::addColumn<QString>("runtime");

    const Variable someone = QByteArray("/home/someone");
    const Variable unset;
    const QString from_database = password_home();
    const auto in_database = [&](const char* folder) {
        return from_database.isEmpty() ? QString() : from_database + QLatin1String(folder);
    };

    QTest::newRow("all absolute") << someone << Variable("/srv/conf") << Variable("/srv/cache")
                                  << Variable("/run/user/7") << QStringLiteral("/home/someone")
                                  << QStringLiteral("/srv/conf") << QStringLiteral("/srv/cache")
                                  << QStringLiteral("/run/user/7");
    QTest::newRow("XDG unset") << someone << unset << unset << unset << QStringLiteral("/home/someone")
                               << QStringLiteral("/home/someone/.config") << QStringLiteral("/home/someone/.cache")
                               << QString();
    QTest::newRow("XDG empty") << someone << Variable("") << Variable("") << Variable("")
                               << QStringLiteral("/home/someone") << QStringLiteral("/home/someone/.config")
                               << QStringLiteral("/home/someone/.cache") << QString();
    QTest::newRow("XDG relative") << someone << Variable("conf") << Variable("./cache") << Variable("run")
                                  << QStringLiteral("/home/someone") << QStringLiteral("/home/someone/.config")
                                  << QStringLiteral("/home/someone/.cache") << QString();
    QTest::newRow("XDG in Qt's resources")
        << someone << Variable(":/conf") << Variable(":cache") << Variable(":/run") << QStringLiteral("/home/someone")
        << QStringLiteral("/home/someone/.config") << QStringLiteral("/home/someone/.cache") << QString();
    QTest::newRow("trailing slashes") << Variable("/home/someone//") << unset << Variable("/srv/cache/") << unset
                                      << QStringLiteral("/home/someone") << QStringLiteral("/home/someone/.config")
                                      << QStringLiteral("/srv/cache") << QString();
    QTest::newRow("HOME the root") << Variable("/") << unset << unset << unset << QStringLiteral("/")
                                   << QStringLiteral("/.config") << QStringLiteral("/.cache") << QString();
    QTest::newRow("HOME relative") << Variable("relative") << unset << unset << Variable("/run/user/7") << QString()
                                   << QString() << QString() << QStringLiteral("/run/user/7");
    QTest::newRow("HOME in Qt's resources")
        << Variable(":/home") << unset << unset << unset << QString() << QString() << QString() << QString();
    QTest::newRow("HOME relative, XDG relative") << Variable("relative") << Variable("conf") << Variable("cache")
                                                 << Variable("run") << QString() << QString() << QString() << QString();
    // A folder that does not need the home folder does without it.
    QTest::newRow("HOME relative, XDG absolute")
        << Variable("relative") << Variable("/srv/conf") << Variable("/srv/cache") << unset << QString()
        << QStringLiteral("/srv/conf") << QStringLiteral("/srv/cache") << QString();
    QTest::newRow("HOME unset") << unset << unset << unset << unset << from_database << in_database("/.config")
                                << in_database("/.cache") << QString();
    QTest::newRow("HOME empty") << Variable("") << unset << Variable("/srv/cache") << unset << from_database
                                << in_database("/.config") << QStringLiteral("/srv/cache") << QString();
}

void UserFoldersTest::folders_follow_the_environment() {
    QFETCH(Variable, home);
    QFETCH(Variable, config_home);
    QFETCH(Variable, cache_home);
    QFETCH(Variable, runtime_dir);
    QFETCH(QString, home_folder);
    QFETCH(QString, config);
    QFETCH(QString, cache);
    QFETCH(QString, runtime);
    set("HOME", home);
    set("XDG_CONFIG_HOME", config_home);
    set("XDG_CACHE_HOME", cache_home);
    set("XDG_RUNTIME_DIR", runtime_dir);

    compare(platform::qt::home_folder(), home_folder);
    compare(platform::qt::config_folder(), config);
    compare(platform::qt::autostart_folder(), config.isEmpty() ? QString() : config + QLatin1String("/autostart"));
    compare(platform::qt::cache_folder(), cache);
    QCOMPARE(platform::qt::runtime_folder(), runtime);
}

QTEST_GUILESS_MAIN(UserFoldersTest)
#include "user_folders_test.moc"
