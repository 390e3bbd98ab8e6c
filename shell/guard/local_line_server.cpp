#include "shell/guard/local_line_server.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/qt/stderr_line.h"

namespace {

// Room for a burst of clients beyond the connections held: a client in the
// queue has sent its line, which is read when its turn comes.
constexpr int listen_backlog = 64;

enum Notice : unsigned { short_of_descriptors = 1, listened_again = 2, cannot_listen_again = 4 };

qint64 monotonic_ms() {
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    return clock.elapsed();
}

// Errors after which accept() can succeed again once descriptors are freed.
bool is_shortage(int error) { return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM; }

// Errors that concern one connection only: the next accept() may succeed.
bool is_transient(int error) {
    return error == EINTR || error == ECONNABORTED || error == EPROTO || error == EPERM || error == ENETDOWN;
}

}  // namespace

LocalLineServer::LocalLineServer(Answer answer, QObject* parent) : QObject(parent), answer_(std::move(answer)) {
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, &LocalLineServer::close_expired);
    resume_.setSingleShot(true);
    resume_.setInterval(retry_ms);
    connect(&resume_, &QTimer::timeout, this, [this] {
        if (notifier_ != nullptr) notifier_->setEnabled(true);
    });
}

LocalLineServer::~LocalLineServer() {
    while (!connections_.empty()) close_connection(connections_.front().get());
    stop_listening();
}

QString LocalLineServer::listen(const QString& path, bool* in_use) {
    if (in_use != nullptr) *in_use = false;
    stop_listening();
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(native.size()) >= sizeof address.sun_path) {
        return QCoreApplication::translate("LocalLine", "the path is longer than a socket address holds");
    }
    std::memcpy(address.sun_path, native.constData(), static_cast<std::size_t>(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return qt_error_string(errno);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        ::close(fd);
        if (in_use != nullptr) *in_use = error == EADDRINUSE;
        return qt_error_string(error);
    }
    // Private before it listens, so that no one else ever reaches it; one
    // that cannot be made private is not kept.
    struct stat info = {};
    QString failure;
    if (::chmod(native.constData(), 0600) != 0) {
        failure = QCoreApplication::translate("LocalLine", "cannot make it private: %1").arg(qt_error_string(errno));
    } else if (::listen(fd, listen_backlog) != 0 || ::lstat(native.constData(), &info) != 0) {
        failure = qt_error_string(errno);
    }
    if (!failure.isEmpty()) {
        ::unlink(native.constData());
        ::close(fd);
        return failure;
    }
    rlimit limit = {};
    descriptor_ceiling_ = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                              ? static_cast<long>(limit.rlim_cur) - reserved_descriptors
                              : std::numeric_limits<long>::max();
    path_ = path;
    fd_ = fd;
    device_ = info.st_dev;
    inode_ = info.st_ino;
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &LocalLineServer::accept_all);
    return {};
}

void LocalLineServer::stop_listening() {
    resume_.stop();
    if (notifier_ != nullptr) {
        // Deleted later: this may run from the notifier's own signal.
        notifier_->setEnabled(false);
        notifier_->deleteLater();
        notifier_ = nullptr;
    }
    if (fd_ < 0) return;
    const QByteArray native = QFile::encodeName(path_);
    struct stat info = {};
    // Another panel may have put its own socket here since: that one stays.
    if (::lstat(native.constData(), &info) == 0 && info.st_dev == device_ && info.st_ino == inode_) {
        ::unlink(native.constData());
    }
    ::close(fd_);
    fd_ = -1;
}

void LocalLineServer::accept_all() {
    while (fd_ >= 0) {
        const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            if (error == EAGAIN || error == EWOULDBLOCK) return;
            if (is_transient(error)) continue;
            if (is_shortage(error)) {
                say_once(short_of_descriptors,
                         QCoreApplication::translate(
                             "LocalLine",
                             "cannot take a connection on %1 (%2); closing the oldest ones, the socket "
                             "stays")
                             .arg(path_, qt_error_string(error)));
                if (!connections_.empty()) {
                    close_connection(connections_.front().get());
                    continue;
                }
                notifier_->setEnabled(false);
                resume_.start();
                return;
            }
            const QString path = path_;
            stop_listening();
            const QString failure = listen(path);
            if (failure.isEmpty()) {
                say_once(listened_again,
                         QCoreApplication::translate("LocalLine", "the socket %1 failed (%2); listening on it again")
                             .arg(path, qt_error_string(error)));
            } else {
                say_once(cannot_listen_again, QCoreApplication::translate(
                                                  "LocalLine", "the socket %1 failed (%2) and cannot listen again: %3")
                                                  .arg(path, qt_error_string(error), failure));
            }
            return;
        }
        if (fd >= descriptor_ceiling_) {
            ::close(fd);
            say_once(short_of_descriptors,
                     QCoreApplication::translate("LocalLine",
                                                 "turned a connection on %1 away: the panel keeps its last "
                                                 "%2 descriptors for itself")
                         .arg(path_)
                         .arg(reserved_descriptors));
            continue;
        }
        if (static_cast<int>(connections_.size()) >= max_connections) read_ready();
        if (static_cast<int>(connections_.size()) >= max_connections) evict(connections_.front().get());
        auto connection = std::make_unique<Connection>();
        connection->fd = fd;
        connection->deadline_ms = monotonic_ms() + line_deadline_ms;
        connection->notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        Connection* held = connection.get();
        connect(held->notifier, &QSocketNotifier::activated, this, [this, held] { read_from(held); });
        connections_.push_back(std::move(connection));
        // A client from the queue has usually sent its line already; `held`
        // may be gone after this.
        read_from(held);
        if (!deadline_.isActive()) arm_deadline();
    }
}

void LocalLineServer::read_ready() {
    pollfd ready[max_connections] = {};
    Connection* held[max_connections] = {};
    nfds_t count = 0;
    for (const auto& connection : connections_) {
        if (count == max_connections) break;
        held[count] = connection.get();
        ready[count++] = {connection->fd, POLLIN, 0};
    }
    if (::poll(ready, count, 0) <= 0) return;
    for (nfds_t i = 0; i < count; ++i) {
        if ((ready[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0) read_from(held[i]);
    }
}

void LocalLineServer::evict(Connection* connection) {
    // It sent no whole line, so nothing of it was done: the client may ask again.
    [[maybe_unused]] const ssize_t sent =
        ::send(connection->fd, busy_answer, std::strlen(busy_answer), MSG_DONTWAIT | MSG_NOSIGNAL);
    close_connection(connection);
}

bool LocalLineServer::client_gone(const Connection& connection) {
    // POLLHUP only once both ways are shut: a client that merely shut its
    // sending side (as `socat` does after its line) still waits for the answer.
    pollfd state = {connection.fd, 0, 0};
    return ::poll(&state, 1, 0) > 0 && (state.revents & POLLHUP) != 0;
}

void LocalLineServer::read_from(Connection* connection) {
    char bytes[max_line];
    // Never more than the rest of one line: what follows it is not read.
    const auto room = static_cast<std::size_t>(max_line - connection->line.size());
    const ssize_t got = ::recv(connection->fd, bytes, room, MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    if (got <= 0) {
        close_connection(connection);
        return;
    }
    connection->line.append(bytes, got);
    const qsizetype end = connection->line.indexOf('\n');
    if (end < 0) {
        if (connection->line.size() >= max_line) close_connection(connection);
        return;
    }
    // A client that gave up (it reported a failure) must not find its request
    // done after all.
    if (client_gone(*connection)) {
        close_connection(connection);
        return;
    }
    const QByteArray answer = answer_ ? answer_(connection->line.left(end)) : QByteArray();
    // A fresh socket's buffer takes a short answer whole; a client that went
    // away gets nothing, and SIGPIPE is not raised.
    if (!answer.isEmpty()) {
        [[maybe_unused]] const ssize_t sent = ::send(
            connection->fd, answer.constData(), static_cast<std::size_t>(answer.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
    }
    close_connection(connection);
}

void LocalLineServer::close_connection(Connection* connection) {
    const auto found = std::find_if(connections_.begin(), connections_.end(),
                                    [connection](const auto& held) { return held.get() == connection; });
    if (found == connections_.end()) return;
    // The notifier stops before its descriptor closes, and is deleted once
    // the call that may have come from it has returned.
    const std::unique_ptr<Connection> gone = std::move(*found);
    connections_.erase(found);
    gone->notifier->setEnabled(false);
    gone->notifier->deleteLater();
    ::close(gone->fd);
}

void LocalLineServer::close_expired() {
    const qint64 now = monotonic_ms();
    while (!connections_.empty() && connections_.front()->deadline_ms <= now) {
        close_connection(connections_.front().get());
    }
    arm_deadline();
}

void LocalLineServer::arm_deadline() {
    if (connections_.empty()) {
        deadline_.stop();
        return;
    }
    deadline_.start(static_cast<int>(std::max<qint64>(0, connections_.front()->deadline_ms - monotonic_ms())));
}

void LocalLineServer::say_once(unsigned notice, const QString& text) {
    if ((said_ & notice) != 0) return;
    said_ |= notice;
    platform::qt::say(text);
}
