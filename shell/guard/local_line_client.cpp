/*
 * Sends one line over a Unix stream socket and reads one line back, with a time limit on both the
 * connection and the exchange. connect_to opens the descriptor and remembers the path; ask then
 * runs ask_once on it, and reconnects to that path whenever the server answers that it is busy.
 * One clock started in ask covers every attempt, so retries never lengthen the caller's wait.
 * Failures come back as an empty answer.
 */
#include "shell/guard/local_line_client.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

LocalLineClient::~LocalLineClient() { close(); }

void LocalLineClient::close() {
    // -1 stands for no connection, which makes a repeated close harmless: connect_to and the
    // destructor both call this without asking first.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

LocalLineClient::Reach LocalLineClient::connect_to(const QString& path, int wait_ms) {
    close();
    path_ = path;
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // Equality is refused too, since the closing zero needs a byte: with 108 bytes in sun_path,
    // 107 is the longest name.
    if (static_cast<std::size_t>(native.size()) >= sizeof address.sun_path) {
        error_ = QCoreApplication::translate("LocalLine", "the path is longer than a socket address holds");
        return Reach::failed;
    }
    std::memcpy(address.sun_path, native.constData(), static_cast<std::size_t>(native.size()));
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        error_ = qt_error_string(errno);
        return Reach::failed;
    }
    // A blocking connect to a Unix socket waits this long for room in the
    // listener's queue, then fails with EAGAIN: a live server, merely busy.
    const int wait = wait_ms > 0 ? wait_ms : 1;  // 0 would wait for ever
    // Split into seconds and microseconds: 1500 ms becomes 1 s and 500000 us.
    const timeval timeout = {wait / 1000, static_cast<suseconds_t>(wait % 1000) * 1000};
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return Reach::connected;
    // Kept before the calls below, which may overwrite errno.
    const int error = errno;
    error_ = qt_error_string(error);
    close();
    switch (error) {
        case EAGAIN:
        case EINPROGRESS:
        case EINTR: return Reach::busy;
        case ECONNREFUSED: return Reach::refused;
        case ENOENT: return Reach::absent;
        default: return Reach::failed;
    }
}

namespace {
// LocalLineServer::busy_answer, which this side does not include.
const QByteArray busy_answer = QByteArrayLiteral("busy\n");
}  // namespace

QByteArray LocalLineClient::ask(const QByteArray& line, int wait_ms) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        QByteArray answer = ask_once(line, clock, wait_ms);
        if (answer != busy_answer) return answer;
        // With wait_ms 1000 and a busy answer at 300 ms, 700 ms remain for reconnecting and
        // reading together.
        const qint64 left = wait_ms - clock.elapsed();
        if (left <= 0 || connect_to(path_, static_cast<int>(left)) != Reach::connected) {
            error_ = QCoreApplication::translate("LocalLine", "too busy to read the request");
            return {};
        }
    }
}

QByteArray LocalLineClient::ask_once(const QByteArray& line, const QElapsedTimer& clock, qint64 deadline_ms) {
    if (fd_ < 0) return {};
    // A full buffer fails at once instead of blocking, a partly sent line counts as a failure, and
    // a closed peer gives an error rather than SIGPIPE.
    if (::send(fd_, line.constData(), static_cast<std::size_t>(line.size()), MSG_NOSIGNAL | MSG_DONTWAIT) !=
        line.size()) {
        error_ = qt_error_string(errno);
        return {};
    }
    QByteArray answer;
    while (!answer.endsWith('\n')) {
        const qint64 left = deadline_ms - clock.elapsed();
        pollfd ready = {fd_, POLLIN, 0};
        // Once the time is up poll is skipped, because a negative timeout would make it wait
        // without limit.
        const int polled = left > 0 ? ::poll(&ready, 1, static_cast<int>(left)) : 0;
        // The time left is worked out again on each turn, so signals cannot stretch the wait.
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) {
            error_ = QCoreApplication::translate("LocalLine", "no answer");
            return {};
        }
        char bytes[64];
        const ssize_t got = ::recv(fd_, bytes, sizeof bytes, MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (got <= 0) {
            error_ = QCoreApplication::translate("LocalLine", "closed without an answer");
            return {};
        }
        answer.append(bytes, got);
        if (!answer.contains('\n') && answer.size() >= max_answer) {
            error_ = QCoreApplication::translate("LocalLine", "an answer longer than %1 bytes").arg(max_answer);
            return {};
        }
    }
    // Two lines read together, such as "a\nb\n", give back only "a\n".
    return answer.left(answer.indexOf('\n') + 1);
}
