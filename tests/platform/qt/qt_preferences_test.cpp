// The preferences store: whole signed 32-bit numbers in an INI file under
// XDG_CONFIG_HOME, and what it makes of files it cannot use.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <unistd.h>

#include <optional>

#include "platform/qt/qt_preferences.h"
#include "platform/window_services.h"

using namespace platform;
using qt::QtPreferences;

namespace {

constexpr PreferencesDomain app = PreferencesDomain::current_application;

std::optional<std::int32_t> read(const char* key) {
    std::int32_t value = 0;
    if (!preferences_copy_int(key, app, &value)) return std::nullopt;
    return value;
}

// How the file is before the panel starts.
enum class FileState { missing, holds_contents, unreadable, is_a_folder };

}  // namespace

Q_DECLARE_METATYPE(std::optional<std::int32_t>)
Q_DECLARE_METATYPE(FileState)

class PreferencesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void path_follows_the_environment_data();
    void path_follows_the_environment();
    void values_last_across_a_fresh_store();
    void unusable_files_read_as_absent_and_are_replaced_data();
    void unusable_files_read_as_absent_and_are_replaced();
    void places_that_cannot_be_written_answer_false_data();
    void places_that_cannot_be_written_answer_false();

private:
    // Points the store at a fresh config home, as a new process would find it.
    void start_over() {
        qputenv("XDG_CONFIG_HOME", config_->path().toLocal8Bit());
        QtPreferences::reset_shared();
    }
    QString file_path() const { return config_->path() + QStringLiteral("/rifftap-panel/rifftap-panel.conf"); }

    std::optional<QTemporaryDir> config_;
};

void PreferencesTest::init() {
    config_.emplace();
    QVERIFY(config_->isValid());
    start_over();
}

void PreferencesTest::cleanup() {
    QtPreferences::reset_shared();
    QFile::setPermissions(file_path(), QFile::ReadOwner | QFile::WriteOwner);
    config_.reset();
}

void PreferencesTest::path_follows_the_environment_data() {
    QTest::addColumn<QByteArray>("config_home");
    QTest::addColumn<QString>("folder");
    const QString home = qEnvironmentVariable("HOME") + QStringLiteral("/.config");
    QTest::newRow("absolute") << QByteArray("/srv/conf") << QStringLiteral("/srv/conf");
    QTest::newRow("empty") << QByteArray() << home;
    QTest::newRow("relative") << QByteArray("conf") << home;
}

void PreferencesTest::path_follows_the_environment() {
    QFETCH(QByteArray, config_home);
    QFETCH(QString, folder);
    qputenv("XDG_CONFIG_HOME", config_home);
    QCOMPARE(QtPreferences::default_path(), folder + QStringLiteral("/rifftap-panel/rifftap-panel.conf"));
}

void PreferencesTest::values_last_across_a_fresh_store() {
    const std::pair<const char*, std::int32_t> values[] = {{"x", 280}, {"y", -289}, {"mix", 32}, {"ring", 1}};
    for (const auto& [key, value] : values) preferences_set_int(key, value, app);
    QCOMPARE(read("mix"), std::optional<std::int32_t>(32));  // visible before it is synchronised
    QVERIFY(preferences_synchronize(app));

    start_over();
    for (const auto& [key, value] : values) QCOMPARE(read(key), std::optional<std::int32_t>(value));
    QCOMPARE(read("absent"), std::nullopt);
    // Plain integers in the [General] section of an INI file.
    const QSettings file(file_path(), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("y")).toString(), QStringLiteral("-289"));
}

void PreferencesTest::unusable_files_read_as_absent_and_are_replaced_data() {
    QTest::addColumn<FileState>("state");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("mix_kept");  // the file's one good value survives
    QTest::newRow("missing") << FileState::missing << QByteArray() << false;
    QTest::newRow("empty") << FileState::holds_contents << QByteArray() << false;
    static constexpr char garbled[] = "\xff\xfe[Gen\x00\x01=\n==\x80x\n[\n";
    QTest::newRow("garbled bytes") << FileState::holds_contents << QByteArray(garbled, sizeof garbled - 1) << false;
    QTest::newRow("beyond 32 bits") << FileState::holds_contents << QByteArray("[General]\nx=5000000000\nmix=12\n")
                                    << true;
    QTest::newRow("trailing letters") << FileState::holds_contents << QByteArray("[General]\nx=12abc\nmix=12\n")
                                      << true;
    QTest::newRow("fraction") << FileState::holds_contents << QByteArray("[General]\nx=1.5\nmix=12\n") << true;
    QTest::newRow("empty value") << FileState::holds_contents << QByteArray("[General]\nx=\nmix=12\n") << true;
    QTest::newRow("unreadable") << FileState::unreadable << QByteArray("[General]\nx=3\nmix=12\n") << false;
}

void PreferencesTest::unusable_files_read_as_absent_and_are_replaced() {
    QFETCH(FileState, state);
    QFETCH(QByteArray, contents);
    QFETCH(bool, mix_kept);
    if (state == FileState::unreadable && geteuid() == 0) QSKIP("root reads any file");
    if (state != FileState::missing) {
        QVERIFY(QDir().mkpath(QFileInfo(file_path()).absolutePath()));
        QFile file(file_path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
        file.close();
        if (state == FileState::unreadable) QVERIFY(file.setPermissions(QFile::WriteOwner));
    }
    start_over();

    std::int32_t untouched = 77;
    QVERIFY(!preferences_copy_int("x", app, &untouched));
    QCOMPARE(untouched, 77);
    preferences_set_int("ring", 1, app);
    QVERIFY(preferences_synchronize(app));

    start_over();
    QCOMPARE(read("ring"), std::optional<std::int32_t>(1));
    QCOMPARE(read("mix"), mix_kept ? std::optional<std::int32_t>(12) : std::nullopt);
    QCOMPARE(read("x"), std::nullopt);
}

void PreferencesTest::places_that_cannot_be_written_answer_false_data() {
    QTest::addColumn<QString>("blocker");  // a path made where the store needs something else
    QTest::newRow("a folder where the file goes") << QStringLiteral("rifftap-panel/rifftap-panel.conf/");
    QTest::newRow("a file where the folder goes") << QStringLiteral("rifftap-panel");
}

void PreferencesTest::places_that_cannot_be_written_answer_false() {
    QFETCH(QString, blocker);
    const QString path = config_->path() + QLatin1Char('/') + blocker;
    if (blocker.endsWith(QLatin1Char('/'))) {
        QVERIFY(QDir().mkpath(path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    start_over();

    QCOMPARE(read("x"), std::nullopt);
    preferences_set_int("x", 280, app);
    QVERIFY(!preferences_synchronize(app));
    QCOMPARE(read("x"), std::optional<std::int32_t>(280));  // the running panel still has it
}

QTEST_GUILESS_MAIN(PreferencesTest)
#include "qt_preferences_test.moc"
