#include "shell/desktop/autostart.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

#include <algorithm>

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

// True when the file at `path` turns the entry off (Hidden=true in its
// [Desktop Entry] group).
bool says_hidden(const QString& path) {
    QFile file(path);
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > largest_entry || !file.open(QIODevice::ReadOnly)) return false;
    bool in_entry = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) in_entry = line == "[Desktop Entry]";
        if (!in_entry) continue;
        const qsizetype equals = line.indexOf('=');
        if (equals < 0 || line.left(equals).trimmed() != "Hidden") continue;
        return line.mid(equals + 1).trimmed() == "true";
    }
    return false;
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
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    // A link counts by what it points to; a broken one turns nothing on.
    return info.exists() && !info.isDir() && !says_hidden(path);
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
    if (enabled()) return true;
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        *error = QObject::tr("%1 is not a file; leaving it alone").arg(path);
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
