#include "platform/qt/user_folders.h"

#include <QtCore/QCoreApplication>

#include <optional>

#include "platform/qt/user_account.h"

namespace platform::qt {
namespace {

// Only a path from the root counts: Qt's own test (QDir::isAbsolutePath)
// also takes ":name", a path into its resources.
bool is_absolute(const QString& path) { return path.startsWith(QLatin1Char('/')); }

// `path` without the '/'s it ends in; the root stays "/".
QString without_trailing_slashes(QString path) {
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    return path;
}

// `name` inside the folder `base` (absolute, no trailing '/' but the root's).
QString inside(const QString& base, const QLatin1String& name) {
    return base == QLatin1String("/") ? base + name : base + QLatin1Char('/') + name;
}

UserPath found(const QString& path) { return {without_trailing_slashes(path), {}}; }
UserPath none(const QString& error) { return {{}, error}; }

// The XDG variable `name` when it is an absolute path, else
// <home>/<default_in_home>.
UserPath xdg_folder(const char* name, const QLatin1String& default_in_home) {
    if (const QString value = qEnvironmentVariable(name); is_absolute(value)) return found(value);
    const UserPath home = home_folder();
    return home.path.isEmpty() ? home : found(inside(home.path, default_in_home));
}

}  // namespace

UserPath home_folder() {
    if (const QString home = qEnvironmentVariable("HOME"); !home.isEmpty()) {
        if (is_absolute(home)) return found(home);
        return none(
            QCoreApplication::translate("UserFolders", "HOME is \"%1\", which is not an absolute path").arg(home));
    }
    const std::optional<UserAccount> account = user_account();
    if (!account) {
        return none(QCoreApplication::translate(
            "UserFolders", "HOME is not set, and the password database has no entry for this user"));
    }
    if (!is_absolute(account->home)) {
        return none(QCoreApplication::translate(
                        "UserFolders", "HOME is not set, and the password database gives %1 no absolute home folder")
                        .arg(account->name));
    }
    return found(account->home);
}

UserPath config_folder() { return xdg_folder("XDG_CONFIG_HOME", QLatin1String(".config")); }

UserPath cache_folder() { return xdg_folder("XDG_CACHE_HOME", QLatin1String(".cache")); }

UserPath autostart_folder() {
    const UserPath config = config_folder();
    return config.path.isEmpty() ? config : found(inside(config.path, QLatin1String("autostart")));
}

QString runtime_folder() {
    const QString value = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return is_absolute(value) ? without_trailing_slashes(value) : QString();
}

}  // namespace platform::qt
