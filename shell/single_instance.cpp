/*
 * Settles whether this process is the only panel by trying to reach a running one through a local
 * socket. The constructor finds the path and calls decide, which either talks to the running panel
 * and returns second, or listens itself and returns first. When there is no path or listening
 * fails, the role is alone and the program carries on. A first panel serves later launches from
 * answer_next, on the event loop. Each side sends one line.
 */
#include "shell/single_instance.h"

#include <QtCore/QDir>
#include <QtCore/QLockFile>
#include <QtCore/QStandardPaths>
#include <QtNetwork/QLocalSocket>

#include <cstdio>
#include <utility>

namespace {

constexpr int lock_wait_ms = 1000;
constexpr int connect_wait_ms = 500;
constexpr int answer_wait_ms = 1000;

// The newline ends the message: both sides test canReadLine, since a local socket is a byte stream
// and may deliver a line in pieces.
const QByteArray raise_request = QByteArrayLiteral("raise\n");
const QByteArray raised_answer = QByteArrayLiteral("raised\n");

void say(const QString& text) {
    std::fprintf(stderr, "rifftap-panel: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

}  // namespace

QString SingleInstance::socket_path() {
    // Qt checks that the folder is the user's own and private, and makes
    // /tmp/runtime-<user> when XDG_RUNTIME_DIR is unset.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) return {};
    return folder + QStringLiteral("/rifftap-panel.socket");
}

SingleInstance::SingleInstance(std::function<void()> on_raise, QObject* parent)
    : QObject(parent), on_raise_(std::move(on_raise)) {
    const QString path = socket_path();
    if (path.isEmpty()) {
        say(
            QStringLiteral("no private runtime folder for the socket that keeps this panel the only one; running "
                           "without it"));
        return;
    }
    role_ = decide(path);
}

SingleInstance::~SingleInstance() {
    if (server_ != nullptr) server_->close();  // removes the socket file
}

SingleInstance::Role SingleInstance::decide(const QString& path) {
    // Held until decide returns, so that probing, removing a stale socket and listening form one
    // step among launches that get the lock.
    QLockFile lock(QFileInfo(path).absolutePath() + QStringLiteral("/rifftap-panel.lock"));
    // Without the lock (held this long by a live process) the answer below
    // is still right unless two panels start within the same instant.
    static_cast<void>(lock.tryLock(lock_wait_ms));

    QLocalSocket running;
    running.connectToServer(path);
    if (running.waitForConnected(connect_wait_ms)) {
        running.write(raise_request);
        running.waitForBytesWritten(answer_wait_ms);
        bool answered = false;
        while (!answered && running.waitForReadyRead(answer_wait_ms)) answered = running.canReadLine();
        say(answered && running.readLine() == raised_answer
                ? QStringLiteral("already running: its window is brought to the front")
                : QStringLiteral("already running, but it did not answer"));
        return Role::second;
    }
    // Nothing answers: no socket, or one a killed panel left behind.
    QLocalServer::removeServer(path);
    server_ = std::make_unique<QLocalServer>();
    // Must come before listen, which creates the socket with these access rights.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path)) {
        say(QStringLiteral("cannot listen on %1 (%2); running without it").arg(path, server_->errorString()));
        server_.reset();
        return Role::alone;
    }
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::answer_next);
    return Role::first;
}

void SingleInstance::answer_next() {
    while (QLocalSocket* launch = server_->nextPendingConnection()) {
        connect(launch, &QLocalSocket::disconnected, launch, &QObject::deleteLater);
        connect(launch, &QLocalSocket::readyRead, this, [this, launch] {
            if (!launch->canReadLine()) {
                // A partial line may still grow, but seven bytes without a newline can no longer
                // be the six-byte request.
                if (launch->bytesAvailable() > raise_request.size()) launch->abort();
                return;
            }
            // Reading at most seven bytes is enough to tell a longer line from the request.
            if (launch->readLine(raise_request.size() + 1) != raise_request) {
                launch->disconnectFromServer();
                return;
            }
            if (on_raise_) on_raise_();
            launch->write(raised_answer);
            launch->disconnectFromServer();  // after the answer is written
        });
    }
}
