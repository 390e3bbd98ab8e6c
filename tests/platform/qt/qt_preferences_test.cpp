// The preferences store: whole signed 32-bit numbers in an INI file under
// XDG_CONFIG_HOME, and what it makes of files it cannot use: a failed save or
// an odd file never costs the values already stored.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/qt/file_lock.h"
#include "platform/qt/qt_preferences.h"
#include "platform/qt/settings_file.h"
#include "platform/qt/settings_text.h"
#include "platform/window_services.h"

using namespace platform;
using qt::QtPreferences;

namespace {

// Domain and key together name a value, so the helper below and the direct calls in the tests must
// use the same domain to see each other's values.
constexpr PreferencesDomain app = PreferencesDomain::current_application;

// Turns the answer and the out parameter into one value, so a test can compare both at once; a
// stored 0 stays distinct from an absent key, which gives nullopt.
std::optional<std::int32_t> read(const char* key) {
    std::int32_t value = 0;
    if (!preferences_copy_int(key, app, &value)) return std::nullopt;
    return value;
}

// How the file is before the panel starts.
enum class FileState { missing, holds_contents };

// What stands at the settings path before the panel starts (the contents, if
// any, are the row's).
enum class Place {
    file,                  // a regular file
    read_only_file,        // mode 0444
    unreadable_file,       // mode 0000 (root reads it all the same)
    link_to_file,          // a symbolic link to a file in another folder
    dangling_link,         // a symbolic link to a file that does not exist
    link_to_device,        // a symbolic link to a character device
    fifo,                  // a named pipe no one writes
    socket,                // a bound Unix socket
    file_and_lock_folder,  // a file, and a folder named as the lock file
    file_and_lock_fifo,    // a file, and a FIFO no one writes as the lock file
    file_and_lock_zero,    // a file, and a link to /dev/zero as the lock file
};

// What the save does with what stood there.
enum class Outcome {
    replaced,            // a new file with the values in its place
    replaced_after_bad,  // the same, after the old contents went to <target>.bad
    untouched,           // the save answers false and the place is as it was
};

// The contents of fd 2 while it lives, for what the store says.
class StderrCapture {
public:
    // Works on the descriptor, so output that bypasses stdio is caught too. The flush sends text
    // buffered earlier to the old stderr, not into the capture. If the temporary file cannot be
    // opened, saved_ stays -1 and fd 2 is left alone.
    StderrCapture() {
        if (!file_.open()) return;
        std::fflush(stderr);
        saved_ = ::dup(2);
        ::dup2(file_.handle(), 2);
    }
    ~StderrCapture() { restore(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;
    // Ends the capture first, so whatever is printed after this call goes to the real stderr. The
    // seek is needed because fd 2 was a duplicate of this file's descriptor and shares its offset,
    // which stands at the end of what was written.
    QString text() {
        restore();
        file_.seek(0);
        return QString::fromLocal8Bit(file_.readAll());
    }

private:
    // Runs from both text() and the destructor. Setting saved_ back to -1 makes the second run do
    // nothing; without it, a descriptor number that may have been reused would be closed.
    void restore() {
        if (saved_ < 0) return;
        // Text still in the stdio buffer must reach the capture file before fd 2 is switched back.
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }

    // Members are destroyed after the destructor's body, so fd 2 points back at the real stderr
    // before this file is removed.
    QTemporaryFile file_;
    // The duplicate of the original fd 2, or -1 while nothing is redirected.
    int saved_ = -1;
};

// A file that cannot be opened gives the same empty array as an empty file, so a test that must
// tell the two apart checks for existence as well.
QByteArray contents_of(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates or truncates the file, but the folder must already exist. The file closes on return, so
// the caller can read the path straight away.
bool write_file(const QString& path, const QByteArray& contents) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// Rows that use this expect x to read as 3 and mix as 12. It is also compared byte for byte where
// a save must leave the file alone.
const QByteArray good = QByteArrayLiteral("[General]\nmix=12\nring=0\nx=3\ny=4\n");

}  // namespace

Q_DECLARE_METATYPE(std::optional<std::int32_t>)
Q_DECLARE_METATYPE(FileState)
Q_DECLARE_METATYPE(Place)
Q_DECLARE_METATYPE(Outcome)

class PreferencesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void settings_text_reads_what_qsettings_reads_data();
    void settings_text_reads_what_qsettings_reads();
    void without_a_config_folder_the_defaults_are_used_and_nothing_is_saved();
    void values_last_across_a_fresh_store();
    void unusable_files_read_as_absent_and_are_replaced_data();
    void unusable_files_read_as_absent_and_are_replaced();
    void places_that_cannot_be_written_answer_false_data();
    void places_that_cannot_be_written_answer_false();
    void an_earlier_versions_file_reads_the_same_and_keeps_its_other_keys();
    void values_outside_a_limit_read_as_absent();
    void unit_sections_survive_a_rewrite_and_older_keys_stay();
    void odd_files_lose_nothing_data();
    void odd_files_lose_nothing();
    void a_full_file_system_leaves_the_file_as_it_was_data();
    void a_full_file_system_leaves_the_file_as_it_was();
    void a_write_stopped_partway_says_why();
    void a_save_under_the_lock_removes_only_its_own_leftovers();
    void a_held_lock_reads_again_and_keeps_saves_under_it();

private:
    // Points the store at a fresh config home, as a new process would find it.
    void start_over() {
        // Set anew each time, because path_follows_the_environment leaves the variable pointing
        // elsewhere. It comes before the reset so that the next store finds this folder.
        qputenv("XDG_CONFIG_HOME", config_->path().toLocal8Bit());
        QtPreferences::reset_shared();
    }
    // Spelled out by hand rather than taken from the store; path_follows_the_environment checks
    // that default_path() builds the same tail.
    QString file_path() const { return config_->path() + QStringLiteral("/rifftap-panel/rifftap-panel.conf"); }

    // A fresh config home lacks this folder, so a test that puts something at file_path() makes it
    // first.
    QString folder() const { return config_->path() + QStringLiteral("/rifftap-panel"); }

    std::unique_ptr<QTemporaryDir> config_;
    QString mounted_;  // a file system a test mounted over the config home
};

void PreferencesTest::init() {
    config_ = std::make_unique<QTemporaryDir>();
    QVERIFY(config_->isValid());
    start_over();
}

// The order matters: the store goes first, then the file is made writable, the mount is taken off,
// and last the folder is removed.
void PreferencesTest::cleanup() {
    QtPreferences::reset_shared();
    // A check that fails midway can leave the file at mode 0444 or 0000. The result is ignored,
    // since a row may leave no file here at all.
    QFile::setPermissions(file_path(), QFile::ReadOwner | QFile::WriteOwner);
    // A mount point cannot be removed, so this must come before config_.reset(). MNT_DETACH takes
    // the mount out of the tree even if something still has a file open on it.
    if (!mounted_.isEmpty()) ::umount2(QFile::encodeName(mounted_).constData(), MNT_DETACH);
    mounted_.clear();
    config_.reset();
}

void PreferencesTest::settings_text_reads_what_qsettings_reads_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("rewritten");
    QTest::addColumn<int>("damaged_line");
    QTest::newRow("as QSettings writes it") << QByteArray("[General]\nmix=12\nring=1\n\n[grp]\nk=3\n")
                                            << QByteArray("[General]\nmix=12\nring=1\n\n[grp]\nk=3\n") << 0;
    QTest::newRow("CR LF and spaces") << QByteArray("[General]\r\n x = 280 \r\n") << QByteArray("[General]\nx=280\n")
                                      << 0;
    QTest::newRow("keys before any section")
        << QByteArray("x=1\n[General]\ny=2\n") << QByteArray("[General]\nx=1\ny=2\n") << 0;
    QTest::newRow("comments") << QByteArray("; one\n# two\n[General]\nx=1\n") << QByteArray("[General]\nx=1\n") << 0;
    QTest::newRow("no line end at the end") << QByteArray("x=1") << QByteArray("[General]\nx=1\n") << 0;
    QTest::newRow("a line that is not a setting")
        << QByteArray("[General]\nx=1\noops\ny=2\n") << QByteArray("[General]\nx=1\ny=2\n") << 3;
    QTest::newRow("an unclosed section") << QByteArray("[General\nx=1\n") << QByteArray("[General]\nx=1\n") << 1;
    QTest::newRow("an empty key") << QByteArray("\n=5\nx=1\n") << QByteArray("[General]\nx=1\n") << 2;
    QTest::newRow("CR line ends") << QByteArray("[General]\rx=1\r\ry=2\r") << QByteArray("[General]\nx=1\ny=2\n") << 0;
    QTest::newRow("mixed line ends") << QByteArray("[General]\r\nx=1\ry=2\nz=3")
                                     << QByteArray("[General]\nx=1\ny=2\nz=3\n") << 0;
    QTest::newRow("damage counted across line ends")
        << QByteArray("x=1\r\n\roops\n") << QByteArray("[General]\nx=1\n") << 3;
}

void PreferencesTest::settings_text_reads_what_qsettings_reads() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, rewritten);
    QFETCH(int, damaged_line);
    const qt::SettingsText parsed = qt::parse_settings_text(text);
    QCOMPARE(parsed.damaged_line, damaged_line);
    QCOMPARE(qt::format_settings_text(parsed), rewritten);
    // Text with a damaged line is not held against QSettings; for those rows the two comparisons
    // above are the whole check.
    if (damaged_line != 0) return;
    // QSettings reads the same keys from the text and from the rewrite.
    QVERIFY(write_file(config_->filePath(QStringLiteral("a.conf")), text));
    QVERIFY(write_file(config_->filePath(QStringLiteral("b.conf")), rewritten));
    const QSettings original(config_->filePath(QStringLiteral("a.conf")), QSettings::IniFormat);
    const QSettings rewrite(config_->filePath(QStringLiteral("b.conf")), QSettings::IniFormat);
    // The key lists are compared first because the loop below walks the original's keys and would
    // miss one that the rewrite had added.
    QCOMPARE(rewrite.allKeys(), original.allKeys());
    for (const QString& key : original.allKeys()) QCOMPARE(rewrite.value(key), original.value(key));
}

void PreferencesTest::without_a_config_folder_the_defaults_are_used_and_nothing_is_saved() {
    const QByteArray real_home = qgetenv("HOME");
    const QString real_folder = QDir::currentPath();
    qunsetenv("XDG_CONFIG_HOME");
    qputenv("HOME", "relative");
    QtPreferences::reset_shared();
    // Where a relative HOME would have put the file.
    QVERIFY(QDir::setCurrent(config_->path()));
    StderrCapture stderr_capture;
    QCOMPARE(read("mix"), std::nullopt);
    preferences_set_int("mix", 12, app);
    QCOMPARE(read("mix"), std::optional<std::int32_t>(12));  // held in memory
    const bool saved = preferences_synchronize(app);
    const bool saved_again = preferences_synchronize(app);
    const QString told = stderr_capture.text();
    const QStringList made = QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    QDir::setCurrent(real_folder);
    qputenv("HOME", real_home);
    QVERIFY(!saved);
    QVERIFY(!saved_again);
    QCOMPARE(made, QStringList());
    QCOMPARE(told.count(QLatin1String("rifftap-panel: ")), 1);
    QVERIFY2(told.contains(QLatin1String("HOME is \"relative\"")) && told.contains(QLatin1String("not saved")),
             qPrintable(told));
}

void PreferencesTest::values_last_across_a_fresh_store() {
    const std::pair<const char*, std::int32_t> values[] = {{"x", 280}, {"y", -289}, {"mix", 32}, {"ring", 1}};
    for (const auto& [key, value] : values) preferences_set_int(key, value, app);
    QCOMPARE(read("mix"), std::optional<std::int32_t>(32));  // visible before it is synchronised
    QVERIFY(preferences_synchronize(app));

    // Without a fresh store the reads below could be answered from memory and would not show that
    // the values reached the file.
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
    // The bytes include a NUL, so the row passes the length itself; sizeof counts the closing NUL
    // too, hence the minus 1.
    static constexpr char garbled[] = "\xff\xfe[Gen\x00\x01=\n==\x80x\n[\n";
    QTest::newRow("garbled bytes") << FileState::holds_contents << QByteArray(garbled, sizeof garbled - 1) << false;
    // 5000000000 is above 2147483647, the largest signed 32-bit number. Cut to 32 bits it would
    // read as 705032704; the test expects x to be absent instead.
    QTest::newRow("beyond 32 bits") << FileState::holds_contents << QByteArray("[General]\nx=5000000000\nmix=12\n")
                                    << true;
    // A number followed by letters is no number at all: x must not read as 12.
    QTest::newRow("trailing letters") << FileState::holds_contents << QByteArray("[General]\nx=12abc\nmix=12\n")
                                      << true;
    QTest::newRow("fraction") << FileState::holds_contents << QByteArray("[General]\nx=1.5\nmix=12\n") << true;
    QTest::newRow("empty value") << FileState::holds_contents << QByteArray("[General]\nx=\nmix=12\n") << true;
}

void PreferencesTest::unusable_files_read_as_absent_and_are_replaced() {
    QFETCH(FileState, state);
    QFETCH(QByteArray, contents);
    QFETCH(bool, mix_kept);
    // In the missing row not even the folder exists, so the save has to make both.
    if (state != FileState::missing) {
        QVERIFY(QDir().mkpath(QFileInfo(file_path()).absolutePath()));
        QFile file(file_path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
        file.close();
    }
    start_over();

    // 77 appears in none of the files, so finding it again shows that a failed copy leaves the
    // caller's variable alone.
    std::int32_t untouched = 77;
    QVERIFY(!preferences_copy_int("x", app, &untouched));
    QCOMPARE(untouched, 77);
    preferences_set_int("ring", 1, app);
    QVERIFY(preferences_synchronize(app));

    start_over();
    QCOMPARE(read("ring"), std::optional<std::int32_t>(1));
    // One bad value must not cost its neighbours: where the contents have mix=12, it is still
    // there after ring has been added and saved.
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
    // The trailing slash in the row chooses between making a folder and making an empty file.
    if (blocker.endsWith(QLatin1Char('/'))) {
        QVERIFY(QDir().mkpath(path));
    } else {
        QFile file(path);
        // Opening for writing is enough to create the file; its contents do not matter, as it
        // merely stands where a folder is needed.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    start_over();

    QCOMPARE(read("x"), std::nullopt);
    preferences_set_int("x", 280, app);
    QVERIFY(!preferences_synchronize(app));
    QCOMPARE(read("x"), std::optional<std::int32_t>(280));  // the running panel still has it
}

void PreferencesTest::an_earlier_versions_file_reads_the_same_and_keeps_its_other_keys() {
    // Written under another name: QSettings caches a file's contents by path
    // within a process, and the check below reads this path afresh.
    const QString written = config_->path() + QStringLiteral("/earlier.conf");
    {
        QSettings earlier(written, QSettings::IniFormat);
        earlier.setValue(QStringLiteral("x"), 280);
        earlier.setValue(QStringLiteral("mix"), 12);
        // A key in a group, holding text: the store has to carry it through a save although it is
        // not a whole number.
        earlier.setValue(QStringLiteral("window/state"), QStringLiteral("a b"));
        earlier.sync();
        // QSettings reports a failed write through status() after sync(), so without this check a
        // bad start would look like a fault in the store.
        QCOMPARE(earlier.status(), QSettings::NoError);
    }
    QVERIFY(QDir().mkpath(folder()));
    QVERIFY(QFile::rename(written, file_path()));
    start_over();
    QCOMPARE(read("x"), std::optional<std::int32_t>(280));
    preferences_set_int("mix", 20, app);
    QVERIFY(preferences_synchronize(app));

    const QSettings later(file_path(), QSettings::IniFormat);
    QCOMPARE(later.value(QStringLiteral("x")).toString(), QStringLiteral("280"));
    QCOMPARE(later.value(QStringLiteral("mix")).toString(), QStringLiteral("20"));
    QCOMPARE(later.value(QStringLiteral("window/state")).toString(), QStringLiteral("a b"));
}

// A file as an earlier version and another program left it, then the
// values of two units: the earlier bytes stay as they were (one unit, nothing
// chosen, writes them back unchanged), each other unit gets a section of its
// own, sorted after [General] as QSettings sorts them, its id escaped into
// the name as QSettings escapes one, and every key survives a rewrite.
void PreferencesTest::unit_sections_survive_a_rewrite_and_older_keys_stay() {
    const QByteArray earlier("[General]\nmix=12\nring=1\nx=280\ny=-289\nzoom=3\n\n[window]\nstate=a b\n");
    QVERIFY(QDir().mkpath(folder()));
    QVERIFY(write_file(file_path(), earlier));
    start_over();
    for (const char* key : {"mix", "ring", "x", "y"}) preferences_set_int(key, *read(key), app);
    QVERIFY(preferences_synchronize(app));
    QCOMPARE(contents_of(file_path()), earlier);

    const char hostile[] = "[x]\n=%";
    preferences_set_string("unit", hostile, app);
    preferences_set_string("general_unit", "RTP0001", app);
    preferences_set_int("unit.RTP0002/mix", 7, app);
    preferences_set_int("unit.%5Bx%5D%0A%3D%25/ring", 0, app);
    QVERIFY(preferences_synchronize(app));
    const QByteArray units(
        "[General]\ngeneral_unit=RTP0001\nmix=12\nring=1\nunit=%5Bx%5D%0A%3D%25\nx=280\ny=-289\nzoom=3\n\n"
        "[unit.%5Bx%5D%0A%3D%25]\nring=0\n\n[unit.RTP0002]\nmix=7\n\n[window]\nstate=a b\n");
    QCOMPARE(contents_of(file_path()), units);

    // A later run changes the first unit's level: everything else stays.
    start_over();
    QCOMPARE(read("unit.RTP0002/mix"), std::optional<std::int32_t>(7));
    const StringRef chosen = preferences_copy_string("unit", app);
    QCOMPARE(QByteArray(string_utf8(chosen)), QByteArray(hostile));
    string_release(chosen);
    preferences_set_int("mix", 13, app);
    QVERIFY(preferences_synchronize(app));
    QByteArray later = units;
    later.replace("mix=12", "mix=13");
    QCOMPARE(contents_of(file_path()), later);

    // QSettings, as an earlier version reads it: the same values, the
    // section's name unescaped to the id.
    const QString copy = config_->filePath(QStringLiteral("copy.conf"));
    QVERIFY(write_file(copy, later));
    const QSettings file(copy, QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("mix")).toString(), QStringLiteral("13"));
    QCOMPARE(file.value(QStringLiteral("zoom")).toString(), QStringLiteral("3"));
    QCOMPARE(file.value(QStringLiteral("window/state")).toString(), QStringLiteral("a b"));
    QCOMPARE(file.value(QStringLiteral("unit.RTP0002/mix")).toString(), QStringLiteral("7"));
    QCOMPARE(file.childGroups(),
             QStringList({QStringLiteral("unit.RTP0002"), QStringLiteral("unit.[x]\n=%"), QStringLiteral("window")}));
}

void PreferencesTest::values_outside_a_limit_read_as_absent() {
    QVERIFY(QDir().mkpath(folder()));
    QVERIFY(write_file(file_path(), "[General]\nlow=-1\nhigh=2\nedge=1\nfree=-1\n\n[unit.A]\nlow=-1\nedge=0\n"));
    QtPreferences::limit(QStringLiteral("low"), 0, 1);
    QtPreferences::limit(QStringLiteral("high"), 0, 1);
    QtPreferences::limit(QStringLiteral("edge"), 0, 1);
    start_over();
    QCOMPARE(read("low"), std::nullopt);
    QCOMPARE(read("high"), std::nullopt);
    QCOMPARE(read("edge"), std::optional<std::int32_t>(1));
    QCOMPARE(read("free"), std::optional<std::int32_t>(-1));
    // A limit holds for its name in every section.
    QCOMPARE(read("unit.A/low"), std::nullopt);
    QCOMPARE(read("unit.A/edge"), std::optional<std::int32_t>(0));
}

void PreferencesTest::odd_files_lose_nothing_data() {
    QTest::addColumn<Place>("place");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<std::optional<std::int32_t>>("x");  // read at start
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("said");  // in the one line the store says, or empty for none
    const std::optional<std::int32_t> three = 3;
    const std::optional<std::int32_t> none;
    const QByteArray damaged = QByteArrayLiteral("[General]\nx=3\nthis is not a setting\nmix=12\n");
    const QByteArray huge = QByteArray("[General]\nx=3\n") + QByteArray(qsizetype{70} * 1024, 'k') + "=1\n";
    // As large as the reader takes less one byte, most of it one key this
    // program does not know: the new values would not fit beside it.
    QByteArray full = QByteArrayLiteral("[General]\nx=3\n");
    full += "long=" + QByteArray(qt::SettingsFile::max_size - 1 - full.size() - 6, 'v') + '\n';

    QTest::newRow("good file") << Place::file << good << three << Outcome::replaced << QString();
    QTest::newRow("damaged line") << Place::file << damaged << three << Outcome::replaced_after_bad
                                  << QStringLiteral("line 3");
    QTest::newRow("huge file") << Place::file << huge << three << Outcome::replaced_after_bad
                               << QStringLiteral("larger than 64 KiB");
    QTest::newRow("a file as large as it can be")
        << Place::file << full << three << Outcome::replaced_after_bad << QStringLiteral("dropped 1 settings");
    QTest::newRow("CR line ends") << Place::file << QByteArray("[General]\rx=3\rmix=12\r") << three << Outcome::replaced
                                  << QString();
    QTest::newRow("link to a good file") << Place::link_to_file << good << three << Outcome::replaced << QString();
    QTest::newRow("link to a damaged file")
        << Place::link_to_file << damaged << three << Outcome::replaced_after_bad << QStringLiteral("line 3");
    QTest::newRow("dangling link") << Place::dangling_link << QByteArray() << none << Outcome::replaced << QString();
    QTest::newRow("link to a device") << Place::link_to_device << QByteArray() << none << Outcome::untouched
                                      << QStringLiteral("is a character device, not a regular file");
    QTest::newRow("FIFO") << Place::fifo << QByteArray() << none << Outcome::untouched
                          << QStringLiteral("is a FIFO, not a regular file");
    QTest::newRow("socket") << Place::socket << QByteArray() << none << Outcome::untouched
                            << QStringLiteral("is a socket, not a regular file");
    QTest::newRow("lock file is a folder")
        << Place::file_and_lock_folder << good << three << Outcome::replaced << QStringLiteral("saving without it");
    QTest::newRow("lock file is a FIFO") << Place::file_and_lock_fifo << good << three << Outcome::replaced
                                         << QStringLiteral("is a FIFO, not a regular file; saving without it");
    QTest::newRow("lock file links to /dev/zero")
        << Place::file_and_lock_zero << good << three << Outcome::replaced
        << QStringLiteral("is a symbolic link, not a regular file; saving without it");
    QTest::newRow("read-only file") << Place::read_only_file << good << three << Outcome::untouched
                                    << QStringLiteral("is read-only");
    QTest::newRow("unreadable file") << Place::unreadable_file << good << none << Outcome::untouched
                                     << QStringLiteral("cannot be read: Permission denied");
}

// Each place is tried with a store that reads it, sets two values and saves
// twice (the second save says nothing new); afterwards what stood there is
// kept: untouched, or in <target>.bad, or replaced by a file holding the old
// values with the new ones.
void PreferencesTest::odd_files_lose_nothing() {
    QFETCH(Place, place);
    QFETCH(QByteArray, contents);
    QFETCH(std::optional<std::int32_t>, x);
    QFETCH(Outcome, outcome);
    QFETCH(QString, said);
    if (place == Place::unreadable_file && geteuid() == 0) {
        QSKIP("root reads a file of mode 0000; ctest runs this case again as an unprivileged user");
    }
    QVERIFY(QDir().mkpath(folder()));
    const QString elsewhere = config_->path() + QStringLiteral("/dotfiles");
    QVERIFY(QDir().mkpath(elsewhere));
    QString target = file_path();  // where the contents are
    switch (place) {
        case Place::file:
        case Place::read_only_file:
        case Place::unreadable_file:
        case Place::file_and_lock_folder:
        case Place::file_and_lock_fifo:
        case Place::file_and_lock_zero: QVERIFY(write_file(target, contents)); break;
        case Place::link_to_file:
        case Place::dangling_link:
            // A dangling link's target may be in a folder yet to be made.
            target = elsewhere +
                     (place == Place::link_to_file ? QStringLiteral("/panel.conf") : QStringLiteral("/new/panel.conf"));
            if (place == Place::link_to_file) QVERIFY(write_file(target, contents));
            QVERIFY(QFile::link(QStringLiteral("..") + target.mid(config_->path().size()), file_path()));
            break;
        case Place::link_to_device:
            // Root makes a device of its own, so that a fault cannot replace /dev/null.
            target = QStringLiteral("/dev/null");
            if (geteuid() == 0) {
                target = elsewhere + QStringLiteral("/null");
                QCOMPARE(::mknod(QFile::encodeName(target).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
            }
            QVERIFY(QFile::link(target, file_path()));
            break;
        case Place::fifo: QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0); break;
        case Place::socket: {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address = {};
            address.sun_family = AF_UNIX;
            const QByteArray native = QFile::encodeName(target);
            QVERIFY(static_cast<std::size_t>(native.size()) < sizeof address.sun_path);
            std::memcpy(address.sun_path, native.constData(), static_cast<std::size_t>(native.size()));
            QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
            ::close(fd);
            break;
        }
    }
    const QString lock = file_path() + QStringLiteral(".lock");
    if (place == Place::file_and_lock_folder) QVERIFY(QDir().mkdir(lock));
    if (place == Place::file_and_lock_fifo) QCOMPARE(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
    if (place == Place::file_and_lock_zero) QVERIFY(QFile::link(QStringLiteral("/dev/zero"), lock));
    if (place == Place::read_only_file) QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0444), 0);
    if (place == Place::unreadable_file) QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0), 0);
    struct stat before = {};
    const bool existed = ::stat(QFile::encodeName(target).constData(), &before) == 0;

    StderrCapture stderr_capture;
    start_over();
    QCOMPARE(read("x"), x);
    preferences_set_int("ring", 1, app);
    preferences_set_int("y", 40, app);
    const bool saved = outcome != Outcome::untouched;
    QCOMPARE(preferences_synchronize(app), saved);
    preferences_set_int("y", 41, app);
    QCOMPARE(preferences_synchronize(app), saved);
    QCOMPARE(read("y"), std::optional<std::int32_t>(41));  // the running panel keeps what it set
    const QString told = stderr_capture.text();

    if (said.isEmpty()) {
        QCOMPARE(told, QString());
    } else {
        QVERIFY2(told.contains(said), qPrintable(told));
    }
    // Each thing is said once, however often the store saves.
    const QStringList lines = told.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(QSet<QString>(lines.begin(), lines.end()).size(), lines.size());
    for (const QString& line : lines) QVERIFY2(line.startsWith(QStringLiteral("rifftap-panel: ")), qPrintable(line));

    if (place == Place::link_to_file || place == Place::dangling_link || place == Place::link_to_device) {
        QVERIFY(QFileInfo(file_path()).isSymLink());  // the link stays
    }
    struct stat after = {};
    const bool exists = ::lstat(QFile::encodeName(target).constData(), &after) == 0;
    if (outcome == Outcome::untouched) {
        QCOMPARE(exists, existed);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
        if (S_ISREG(after.st_mode)) {
            QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0600), 0);  // to read it back
            QCOMPARE(contents_of(target), contents);
        }
        QVERIFY(!QFile::exists(target + QStringLiteral(".bad")));
        return;
    }
    QVERIFY(S_ISREG(after.st_mode));
    // What the store writes, it reads back as it is.
    QCOMPARE(qt::SettingsFile(target).read().state, qt::SettingsFile::State::usable);
    QCOMPARE(QFile::exists(target + QStringLiteral(".bad")), outcome == Outcome::replaced_after_bad);
    if (outcome == Outcome::replaced_after_bad) QCOMPARE(contents_of(target + QStringLiteral(".bad")), contents);
    start_over();
    QCOMPARE(read("ring"), std::optional<std::int32_t>(1));
    QCOMPARE(read("y"), std::optional<std::int32_t>(41));
    QCOMPARE(read("x"), x);  // the old value is kept beside the new ones
    if (contents.contains("mix=12")) QCOMPARE(read("mix"), std::optional<std::int32_t>(12));
}

void PreferencesTest::a_full_file_system_leaves_the_file_as_it_was_data() {
    QTest::addColumn<bool>("out_of_inodes");  // else out of space
    QTest::newRow("no space left") << false;
    QTest::newRow("no inodes left") << true;
}

void PreferencesTest::a_full_file_system_leaves_the_file_as_it_was() {
    QFETCH(bool, out_of_inodes);
    if (geteuid() != 0) QSKIP("mounting a small file system needs root");
    // With 1 MiB of space and 64 inodes, empty files use up the inodes first; with 64 KiB, the
    // data uses up the space.
    const QByteArray options =
        out_of_inodes ? QByteArrayLiteral("size=1m,nr_inodes=64") : QByteArrayLiteral("size=64k");
    if (::mount("tmpfs", QFile::encodeName(config_->path()).constData(), "tmpfs", 0, options.constData()) != 0) {
        QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs here: %1").arg(qt_error_string(errno))));
    }
    // Noted before any further check can fail, so that cleanup() still takes the mount off.
    mounted_ = config_->path();
    // The mount hides what lay in the config home, so the folder and the file are made on the
    // small file system itself.
    QVERIFY(QDir().mkpath(folder()));
    QVERIFY(write_file(file_path(), good));
    // Fill the file system to the last byte or the last inode.
    for (int n = 0;; ++n) {
        const QString filler = config_->path() + QStringLiteral("/filler%1").arg(n);
        const int fd = ::open(QFile::encodeName(filler).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            // Any other error means that the file system is not full and the test would prove
            // nothing.
            QCOMPARE(errno, ENOSPC);
            break;
        }
        bool full = false;
        if (!out_of_inodes) {
            const QByteArray block(4096, 'f');
            // A short write still counts as progress; the loop ends on the next one, which fails
            // and sets errno. It is read before close(), which could change it.
            while (::write(fd, block.constData(), static_cast<std::size_t>(block.size())) > 0) {
            }
            full = errno == ENOSPC;
        }
        ::close(fd);
        if (full) break;
    }

    // The capture's file lies in the temporary folder outside the mount, so it can still be
    // written.
    StderrCapture stderr_capture;
    start_over();
    QCOMPARE(read("mix"), std::optional<std::int32_t>(12));
    preferences_set_int("mix", 30, app);
    QVERIFY(!preferences_synchronize(app));
    QVERIFY(!preferences_synchronize(app));
    const QString told = stderr_capture.text();
    QCOMPARE(contents_of(file_path()), good);
    // Hidden and system entries are listed too, so a temporary or lock file left behind by the
    // failed saves would show here.
    QCOMPARE(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden),
             QStringList{QStringLiteral("rifftap-panel.conf")});
    // Two saves failed, but the message may appear once.
    QCOMPARE(told.count(QStringLiteral("could not save the settings")), 1);
    QVERIFY2(told.contains(QStringLiteral("No space left on device")), qPrintable(told));
}

// A save that stops partway through its write, here at the file size limit
// (no root needed), as a disk that fills during the write would stop it: the
// user is told the system's reason, not "Unknown error".
void PreferencesTest::a_write_stopped_partway_says_why() {
    // Large enough that the limit cuts the save short after its first kilobyte.
    const QByteArray stored = "[General]\nkept=" + QByteArray(2000, 'v') + "\nmix=12\n";
    QVERIFY(QDir().mkpath(folder()));
    QVERIFY(write_file(file_path(), stored));
    start_over();
    preferences_set_int("mix", 30, app);

    StderrCapture stderr_capture;  // its file stays well under the limit
    rlimit before{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit limited = before;
    limited.rlim_cur = 1024;
    const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool saved = preferences_synchronize(app);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous_handler);
    const QString told = stderr_capture.text();

    QVERIFY(!saved);
    QVERIFY2(told.contains(QStringLiteral("could not save the settings to %1: File too large").arg(file_path())),
             qPrintable(told));
    QVERIFY2(!told.contains(QStringLiteral("Unknown error")), qPrintable(told));
    QCOMPARE(contents_of(file_path()), stored);
    QCOMPARE(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden),
             QStringList{QStringLiteral("rifftap-panel.conf")});
}

// What a save killed between its link and its rename leaves is removed by
// the next save made under the lock, and nothing else beside the file is;
// a save made without the lock (another process holds it, and may be in the
// middle of its own save) removes nothing.
void PreferencesTest::a_save_under_the_lock_removes_only_its_own_leftovers() {
    QVERIFY(QDir().mkpath(folder()));
    const QString base = file_path();
    const QStringList leftovers = {base + QStringLiteral(".saving-Ab12Cd"), base + QStringLiteral(".saving-qwerty")};
    const QStringList kept = {
        base + QStringLiteral(".old-12"),         base + QStringLiteral(".bad"),
        base + QStringLiteral(".backup"),         base + QStringLiteral(".Ab12Cd"),
        base + QStringLiteral(".saving-Ab12Cde"), folder() + QStringLiteral("/other.conf.saving-Ab12Cd")};
    for (const QString& path : leftovers + kept) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir().mkdir(base + QStringLiteral(".Folder")));  // not a file: kept
    {
        platform::qt::FileLock other(base + QStringLiteral(".lock"));
        QCOMPARE(other.lock(0), platform::qt::FileLock::Result::locked);
        preferences_set_int("mix", 3, app);
        QVERIFY(preferences_synchronize(app));  // without the lock, after its wait
        for (const QString& path : leftovers) QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    }
    preferences_set_int("mix", 4, app);
    QVERIFY(preferences_synchronize(app));
    for (const QString& path : leftovers) QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
    for (const QString& path : kept) QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    QVERIFY(QFileInfo(base + QStringLiteral(".Folder")).isDir());
}

// A change computed under a held lock starts from the file as it is then,
// and the lock is kept over its save until it is let go.
void PreferencesTest::a_held_lock_reads_again_and_keeps_saves_under_it() {
    QtPreferences& store = QtPreferences::shared();
    QCOMPARE(store.int_value(QStringLiteral("mix")), std::nullopt);
    QVERIFY(QDir().mkpath(folder()));
    {
        QFile file(file_path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nmix=9\n");
    }
    QString problem;
    QCOMPARE(store.hold_lock(0, &problem), platform::qt::FileLock::Result::locked);
    QCOMPARE(store.int_value(QStringLiteral("mix")), std::optional<std::int32_t>(9));
    platform::qt::FileLock other(store.lock_path());
    QCOMPARE(other.lock(0), platform::qt::FileLock::Result::busy);
    store.set_int_value(QStringLiteral("mix"), 10);
    QVERIFY(store.synchronize());
    QVERIFY(store.holds_lock());
    QCOMPARE(other.lock(0), platform::qt::FileLock::Result::busy);
    store.release_lock();
    QCOMPARE(other.lock(0), platform::qt::FileLock::Result::locked);
    start_over();
    QCOMPARE(read("mix"), std::optional<std::int32_t>(10));
}

// The store needs no window, so a core application will do and the test runs without a display.
QTEST_GUILESS_MAIN(PreferencesTest)
#include "qt_preferences_test.moc"
