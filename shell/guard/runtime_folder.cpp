#include "shell/guard/runtime_folder.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// The user's name, or their uid when the password database does not know it.
QString user_name() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0) size = 16384;
    std::vector<char> buffer(static_cast<std::size_t>(size));
    passwd entry = {};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
        return QString::number(::geteuid());
    }
    return QFile::decodeName(found->pw_name);
}

QString absolute_variable(const char* name) {
    const QString value = qEnvironmentVariable(name);
    return QDir::isAbsolutePath(value) ? value : QString();
}

QString cache_folder() {
    QString base = absolute_variable("XDG_CACHE_HOME");
    if (base.isEmpty()) {
        const QString home = absolute_variable("HOME");
        if (home.isEmpty()) return {};
        base = home + QStringLiteral("/.cache");
    }
    return base;
}

// <cache>/rifftap-panel/runtime (its parent made), or, when that is too long
// for a socket, a name in `temporary` made from the uid and a hash of it;
// empty without a cache folder.
QString private_folder(const QString& temporary) {
    const QString cache = cache_folder();
    if (cache.isEmpty()) return {};
    const QString beside = cache + QStringLiteral("/rifftap-panel");
    QString folder = beside + QStringLiteral("/runtime");
    if (RuntimeFolder::fits_socket(folder)) {
        QDir().mkpath(beside);
        return folder;
    }
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha256);
    return QStringLiteral("%1/rifftap-panel-%2-%3")
        .arg(temporary)
        .arg(::geteuid())
        .arg(QString::fromLatin1(hash.toHex().left(16)));
}

}  // namespace

bool RuntimeFolder::fits_socket(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder) + '/' + socket_name;
    return static_cast<std::size_t>(path.size()) < sizeof(sockaddr_un::sun_path);
}

QString RuntimeFolder::refusal(const QString& folder, bool make) {
    const QByteArray native = QFile::encodeName(folder);
    if (make && ::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        return QCoreApplication::translate("RuntimeFolder", "cannot be made: %1").arg(qt_error_string(errno));
    }
    struct stat info = {};
    if (::lstat(native.constData(), &info) != 0)
        return QCoreApplication::translate("RuntimeFolder", "cannot be used: %1").arg(qt_error_string(errno));
    // The session's own folder may be reached through a link; a folder this
    // panel makes in a shared place may not.
    if (!make && S_ISLNK(info.st_mode) && ::stat(native.constData(), &info) != 0) {
        return QCoreApplication::translate("RuntimeFolder", "cannot be used: %1").arg(qt_error_string(errno));
    }
    if (!S_ISDIR(info.st_mode)) return QCoreApplication::translate("RuntimeFolder", "is not a folder");
    if (info.st_uid != ::geteuid()) return QCoreApplication::translate("RuntimeFolder", "belongs to another user");
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        // Ours but open to others, as Qt's fallback may be found: closed, as Qt does.
        if (!make || ::chmod(native.constData(), 0700) != 0)
            return QCoreApplication::translate("RuntimeFolder", "is open to other users");
    }
    if (!fits_socket(folder)) return QCoreApplication::translate("RuntimeFolder", "is too long a path for a socket");
    return {};
}

RuntimeFolder::Found RuntimeFolder::find() {
    Found found;
    QStringList reasons;
    const QString session = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!session.isEmpty()) {
        const QString why = QDir::isAbsolutePath(session)
                                ? refusal(session, false)
                                : QCoreApplication::translate("RuntimeFolder", "is not absolute");
        if (why.isEmpty()) {
            found.path = session;
            return found;
        }
        reasons << QStringLiteral("XDG_RUNTIME_DIR %1 %2").arg(session, why);
    }
    const QString temporary = QDir::tempPath();
    const QString qt_fallback = temporary + QStringLiteral("/runtime-") + user_name();
    QString why = refusal(qt_fallback, true);
    if (why.isEmpty()) {
        found.path = qt_fallback;
    } else {
        reasons << QCoreApplication::translate("RuntimeFolder", "%1 %2").arg(qt_fallback, why);
        if (const QString own = private_folder(temporary); !own.isEmpty()) {
            why = refusal(own, true);
            if (why.isEmpty()) {
                found.path = own;
            } else {
                reasons << QCoreApplication::translate("RuntimeFolder", "%1 %2").arg(own, why);
            }
        }
    }
    found.passed_over = reasons.join(QStringLiteral("; "));
    return found;
}
