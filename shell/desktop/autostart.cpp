#include "shell/desktop/autostart.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QObject>
#include <QtCore/QStandardPaths>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/qt/file_kind.h"
#include "platform/qt/settings_file.h"
#include "platform/qt/user_folders.h"

namespace {

// The installed desktop entry's name, which desktops match the entry by.
constexpr const char* entry_name = "io.github.rifftap.panel.desktop";

// The program's name, as PATH finds an installed panel.
constexpr const char* program_name = "rifftap-panel";

// `argument` as an Exec key's value holds it (freedesktop.org's Desktop
// Entry standard): in double quotes when it has a reserved character, with
// `"`, `` ` ``, `$` and `\` escaped inside them; every `%` doubled, as field
// codes are; then escaped as any string value is (`\\`, `\n`, `\t`, `\r`).
QString exec_quoted(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    const bool quote = std::any_of(argument.cbegin(), argument.cend(), [](QChar c) { return reserved.contains(c); });
    QString arg;
    for (const QChar c : argument) {
        if (quote && (c == u'"' || c == u'`' || c == u'$' || c == u'\\')) arg += u'\\';
        arg += c;
        if (c == u'%') arg += u'%';
    }
    if (quote) arg = u'"' + arg + u'"';
    QString value;
    for (const QChar c : arg) {
        if (c == u'\\') {
            value += QStringLiteral("\\\\");
        } else if (c == u'\n') {
            value += QStringLiteral("\\n");
        } else if (c == u'\t') {
            value += QStringLiteral("\\t");
        } else if (c == u'\r') {
            value += QStringLiteral("\\r");
        } else {
            value += c;
        }
    }
    return value;
}

// Entries are small; anything larger is not one of ours and is not read.
constexpr qint64 largest_entry = qint64{64} * 1024;

// What stands at the entry's path, as a desktop would take it at login.
struct Reading {
    enum class State {
        missing,     // nothing there (or a link to nothing): an entry may be written
        starts,      // an entry that starts the panel
        turned_off,  // an entry that says Hidden=true or X-GNOME-Autostart-enabled=false
        unusable,    // not a regular file, too large or unreadable: left alone
    };
    State state = State::missing;
    QString problem;  // for unusable: the end of a sentence that starts with the path
};

// The value of `key` in the [Desktop Entry] group of `text`, or none.
std::optional<QByteArray> entry_value(const QByteArray& text, const QByteArray& key) {
    bool in_entry = false;
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) in_entry = line == "[Desktop Entry]";
        if (!in_entry) continue;
        const qsizetype equals = line.indexOf('=');
        if (equals < 0 || line.left(equals).trimmed() != key) continue;
        return line.mid(equals + 1).trimmed();
    }
    return std::nullopt;
}

// Reads what is at `path` without ever blocking on it: its kind is looked at
// before it is opened, and it is opened without waiting (O_NONBLOCK).
Reading read_entry(const QString& path) {
    Reading reading;
    const QByteArray native = QFile::encodeName(path);
    struct stat link = {};
    struct stat info = {};
    if (::lstat(native.constData(), &link) != 0) return reading;
    if (::stat(native.constData(), &info) != 0) {
        if (errno == ENOENT) return reading;
        reading.state = Reading::State::unusable;
        reading.problem = QObject::tr("cannot be read: %1").arg(qt_error_string(errno));
        return reading;
    }
    reading.state = Reading::State::unusable;
    if (!S_ISREG(info.st_mode)) {
        reading.problem = S_ISLNK(link.st_mode) ? QObject::tr("is a symbolic link to %1, not to a regular file")
                                                      .arg(platform::qt::file_kind(info.st_mode))
                                                : platform::qt::not_regular_file(info.st_mode);
        return reading;
    }
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        reading.problem = QObject::tr("cannot be read: %1").arg(qt_error_string(errno));
        return reading;
    }
    QFile file;
    QByteArray text;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        reading.problem = platform::qt::not_regular_file(info.st_mode);
    } else if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        reading.problem = QObject::tr("cannot be read: %1").arg(file.errorString());
    } else {
        text = file.read(largest_entry + 1);
        if (text.size() > largest_entry) {
            reading.problem = QObject::tr("is larger than %1 KiB").arg(largest_entry / 1024);
        } else if (file.error() != QFileDevice::NoError) {
            reading.problem = QObject::tr("cannot be read: %1").arg(file.errorString());
        }
    }
    file.close();
    ::close(fd);
    if (!reading.problem.isEmpty()) return reading;
    const bool hidden = entry_value(text, "Hidden") == QByteArray("true");
    const bool gnome_off = entry_value(text, "X-GNOME-Autostart-enabled") == QByteArray("false");
    reading.state = hidden || gnome_off ? Reading::State::turned_off : Reading::State::starts;
    return reading;
}

// The entry's path, or why there is none.
platform::qt::UserPath entry() {
    platform::qt::UserPath folder = platform::qt::autostart_folder();
    if (!folder.path.isEmpty()) folder.path += QLatin1Char('/') + QLatin1String(entry_name);
    return folder;
}

// Why there is no entry's path, for `error`.
QString no_folder(const platform::qt::UserPath& entry) {
    return QObject::tr("no folder for the autostart entry: %1").arg(entry.error);
}

// The program as the entry's Exec names it: by its name when that is the
// program PATH finds (an installed panel), else by its own absolute path (a
// build tree's, say), which a login then starts wherever PATH points.
QString exec_program() {
    QString name = QLatin1String(program_name);
    const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    // Gone or replaced since it started ("... (deleted)"): the name is all there is.
    if (self.isEmpty() || !QFileInfo::exists(self)) return name;
    const QString found = QStandardPaths::findExecutable(name);
    if (!found.isEmpty() && QFileInfo(found).canonicalFilePath() == QFileInfo(self).canonicalFilePath()) return name;
    return exec_quoted(self);
}

}  // namespace

namespace autostart {

QString entry_path() { return entry().path; }

bool enabled() {
    const QString path = entry_path();
    return !path.isEmpty() && read_entry(path).state == Reading::State::starts;
}

QByteArray entry_text() {
    return QByteArrayLiteral(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=RiffTap Panel\n"
               "Comment=Keeps the RiffTap Pro MIDI device set, with the panel in the system tray\n"
               "Exec=") +
           exec_program().toUtf8() +
           QByteArrayLiteral(
               " --hidden\n"
               "Icon=io.github.rifftap.panel\n"
               "Terminal=false\n"
               "NoDisplay=true\n"
               "X-GNOME-Autostart-enabled=true\n");
}

bool enable(QString* error) {
    const platform::qt::UserPath found = entry();
    const QString& path = found.path;
    if (path.isEmpty()) {
        *error = no_folder(found);
        return false;
    }
    // An entry that starts the panel is kept as it is, with any key added by
    // hand; one turned off is replaced.
    const Reading reading = read_entry(path);
    if (reading.state == Reading::State::starts) return true;
    if (reading.state == Reading::State::unusable) {
        *error =
            QObject::tr("%1 %2: it is not taken for an entry that starts the panel, nor replaced; it is left alone")
                .arg(path, reading.problem);
        return false;
    }
    // The settings' own checked writer: a failed write (a full disk) leaves no
    // torn entry, and a link in its place (a dotfile manager's) stays a link.
    const QString failure = platform::qt::SettingsFile(path).replace(entry_text());
    if (!failure.isEmpty()) {
        *error = QObject::tr("cannot write %1: %2").arg(path, failure);
        return false;
    }
    return true;
}

bool disable(QString* error) {
    const platform::qt::UserPath found = entry();
    const QString& path = found.path;
    // Without the folder no one can tell whether an entry is there.
    if (path.isEmpty()) {
        *error = no_folder(found);
        return false;
    }
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return true;
    if (info.isDir()) {
        *error = QObject::tr("%1 is a folder; leaving it alone").arg(path);
        return false;
    }
    QFile file(path);
    if (!file.remove()) {
        *error = QObject::tr("cannot remove %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

}  // namespace autostart
