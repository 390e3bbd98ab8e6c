#include "shell/guard/runtime_folder.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/qt/user_account.h"
#include "platform/qt/user_folders.h"

namespace {

// The user's name, or their uid when the password database does not know it.
QString user_name() {
    const std::optional<platform::qt::UserAccount> account = platform::qt::user_account();
    return account ? account->name : QString::number(::geteuid());
}

// <cache>/rifftap-panel/runtime (its parent made), or, when that is too long
// for a socket, a name in `temporary` made from the uid and a hash of it; or
// why there is no cache folder.
platform::qt::UserPath private_folder(const QString& temporary) {
    platform::qt::UserPath cache = platform::qt::cache_folder();
    if (cache.path.isEmpty()) return cache;
    const QString beside = cache.path + QStringLiteral("/rifftap-panel");
    QString folder = beside + QStringLiteral("/runtime");
    if (RuntimeFolder::fits_socket(folder)) {
        QDir().mkpath(beside);
        return {folder, {}};
    }
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha256);
    return {QStringLiteral("%1/rifftap-panel-%2-%3")
                .arg(temporary)
                .arg(::geteuid())
                .arg(QString::fromLatin1(hash.toHex().left(16))),
            {}};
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
    const QString session = platform::qt::runtime_folder();
    if (!session.isEmpty()) {
        const QString why = refusal(session, false);
        if (why.isEmpty()) {
            found.path = session;
            return found;
        }
        reasons << QStringLiteral("XDG_RUNTIME_DIR %1 %2").arg(session, why);
    }
    const QString temporary = QDir::tempPath();
    const QString qt_fallback = temporary + QStringLiteral("/runtime-") + user_name();
    const QString why = refusal(qt_fallback, true);
    if (why.isEmpty()) {
        found.path = qt_fallback;
    } else {
        reasons << QCoreApplication::translate("RuntimeFolder", "%1 %2").arg(qt_fallback, why);
        const platform::qt::UserPath own = private_folder(temporary);
        if (own.path.isEmpty()) {
            reasons << own.error;
        } else if (const QString refused = refusal(own.path, true); refused.isEmpty()) {
            found.path = own.path;
        } else {
            reasons << QCoreApplication::translate("RuntimeFolder", "%1 %2").arg(own.path, refused);
        }
    }
    found.passed_over = reasons.join(QStringLiteral("; "));
    return found;
}
