#include "shell/guard/single_instance.h"

#include <QtCore/QCoreApplication>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "platform/qt/file_lock.h"
#include "platform/qt/stderr_line.h"
#include "shell/desktop/activation_token.h"
#include "shell/guard/local_line_client.h"
#include "shell/guard/runtime_folder.h"

namespace {

constexpr int lock_wait_ms = 1000;
constexpr int connect_wait_ms = 500;
constexpr int answer_wait_ms = 1000;

const QByteArray raise_request = QByteArrayLiteral("raise");
const QByteArray raised_answer = QByteArrayLiteral("raised\n");

QString socket_in(const QString& folder) {
    return folder + QLatin1Char('/') + QLatin1String(RuntimeFolder::socket_name);
}

// Asks the panel `running` reached to come to the front, with the
// launcher's activation token when there is one, and says how it went.
void ask_to_raise(LocalLineClient& running, const QByteArray& token) {
    const QByteArray request = token.isEmpty() ? raise_request : raise_request + ' ' + token;
    const QByteArray answer = running.ask(request + '\n', answer_wait_ms);
    platform::qt::say(
        answer == raised_answer
            ? QCoreApplication::translate("SingleInstance", "already running: its window is brought to the front")
            : QCoreApplication::translate("SingleInstance", "already running, but it did not answer"));
}

}  // namespace

QString SingleInstance::socket_path() {
    const RuntimeFolder::Found found = RuntimeFolder::find();
    return found.path.isEmpty() ? QString() : socket_in(found.path);
}

QString SingleInstance::lock_path(const QString& socket_path) {
    return QFileInfo(socket_path).absolutePath() + QStringLiteral("/rifftap-panel.lock");
}

SingleInstance::SingleInstance(std::function<void(const QByteArray& token)> on_raise,
                               LocalLineServer::Answer on_request, QByteArray launch_token, QObject* parent)
    : QObject(parent),
      on_raise_(std::move(on_raise)),
      on_request_(std::move(on_request)),
      launch_token_(std::move(launch_token)) {
    const RuntimeFolder::Found found = RuntimeFolder::find();
    if (found.path.isEmpty()) {
        platform::qt::say(QCoreApplication::translate(
                              "SingleInstance",
                              "no private runtime folder for the socket that keeps this panel the only one (%1); "
                              "running without it")
                              .arg(found.passed_over));
        return;
    }
    if (!found.passed_over.isEmpty()) {
        platform::qt::say(QCoreApplication::translate("SingleInstance", "%1; keeping the socket in %2 instead")
                              .arg(found.passed_over, found.path));
    }
    role_ = decide(socket_in(found.path));
}

SingleInstance::~SingleInstance() = default;  // the server removes its socket file

SingleInstance::Role SingleInstance::decide(const QString& path) {
    platform::qt::FileLock lock(lock_path(path));
    const bool locked = lock.lock(lock_wait_ms) == platform::qt::FileLock::Result::locked;
    if (!locked)
        platform::qt::say(QCoreApplication::translate("SingleInstance", "%1 %2; deciding without it")
                              .arg(lock.path(), lock.problem()));

    LocalLineClient running;
    switch (running.connect_to(path, connect_wait_ms)) {
        case LocalLineClient::Reach::connected:
            lock.unlock();
            ask_to_raise(running, launch_token_);
            return Role::second;
        case LocalLineClient::Reach::busy:
            platform::qt::say(QCoreApplication::translate("SingleInstance", "already running, but it did not answer"));
            return Role::second;
        case LocalLineClient::Reach::refused: {
            // Nothing listens: a socket a killed panel left behind, unless it
            // is no socket at all, which is not this panel's to remove.
            const QByteArray native = QFile::encodeName(path);
            struct stat info = {};
            if (!locked || ::lstat(native.constData(), &info) != 0 || !S_ISSOCK(info.st_mode) ||
                ::unlink(native.constData()) != 0) {
                platform::qt::say(
                    QCoreApplication::translate("SingleInstance",
                                                "nothing answers on %1, and it is not removed %2; running without it")
                        .arg(path, locked ? QCoreApplication::translate("SingleInstance", "(it is not a socket)")
                                          : QCoreApplication::translate("SingleInstance", "without the lock")));
                return Role::alone;
            }
            break;
        }
        case LocalLineClient::Reach::absent: break;
        case LocalLineClient::Reach::failed:
            platform::qt::say(
                QCoreApplication::translate("SingleInstance", "cannot connect to %1 (%2); running without it")
                    .arg(path, running.error()));
            return Role::alone;
    }
    server_ = std::make_unique<LocalLineServer>([this](const QByteArray& line) {
        const bool with_token = line.startsWith(raise_request + ' ');
        if (line != raise_request && !with_token) return on_request_ ? on_request_(line) : QByteArray();
        const QByteArray token = with_token ? line.mid(raise_request.size() + 1) : QByteArray();
        if (on_raise_) on_raise_(activation_token::is_carried(token) ? token : QByteArray());
        return raised_answer;
    });
    bool in_use = false;
    if (const QString error = server_->listen(path, &in_use); !error.isEmpty()) {
        server_.reset();
        // Without the lock, another launch may have bound it first.
        if (in_use && running.connect_to(path, connect_wait_ms) == LocalLineClient::Reach::connected) {
            ask_to_raise(running, launch_token_);
            return Role::second;
        }
        platform::qt::say(QCoreApplication::translate("SingleInstance", "cannot listen on %1 (%2); running without it")
                              .arg(path, error));
        return Role::alone;
    }
    return Role::first;
}
