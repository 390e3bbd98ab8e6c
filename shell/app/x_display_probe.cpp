/*
 * Asks a local X server for a first byte by speaking the start of the protocol over a plain
 * socket, with a time limit. The display string becomes a number, the number a socket path, and
 * the path a connection that carries one setup request. Each step that fails answers true, so
 * false is left for silence alone.
 */
#include "shell/app/x_display_probe.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QtCore/QElapsedTimer>

#include <cerrno>
#include <cstring>
#include <optional>

namespace {

// The display's number for a local display, or none.
std::optional<int> local_display_number(const QByteArray& display) {
    const qsizetype colon = display.lastIndexOf(':');
    if (colon < 0) return std::nullopt;
    const QByteArray host = display.left(colon);
    if (!host.isEmpty() && host != "unix") return std::nullopt;
    QByteArray number = display.mid(colon + 1);
    // The screen part goes: ":1.0" gives 1. A bare ":" leaves no digits, so toInt() fails and
    // there is no number.
    if (const qsizetype dot = number.indexOf('.'); dot >= 0) number.truncate(dot);
    bool is_number = false;
    const int value = number.toInt(&is_number);
    if (!is_number || value < 0) return std::nullopt;
    return value;
}

// A connected socket to `path` (abstract when it starts with '\0'), or -1.
int connect_to(const QByteArray& path) {
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= static_cast<int>(sizeof address.sun_path)) return -1;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // The exact length matters for an abstract name, where trailing NULs would count as part of
    // the name.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + static_cast<std::size_t>(path.size()));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

bool x_display_probe::answers(const QByteArray& display, int wait_ms) {
    const std::optional<int> number = local_display_number(display);
    if (!number) return true;
    const QByteArray path = "/tmp/.X11-unix/X" + QByteArray::number(*number);
    int fd = connect_to('\0' + path);
    if (fd < 0) fd = connect_to(path);
    if (fd < 0) return true;
    // The connection setup of the X protocol, version 11.0, little-endian,
    // with no authorisation: every server answers it, if only to refuse.
    const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // A send that fails or falls short counts as an answer, which skips the wait.
    bool answered = ::send(fd, setup, sizeof setup, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof setup);
    QElapsedTimer clock;
    clock.start();
    while (!answered) {
        // The time left is worked out afresh, so signals that interrupt poll() do not lengthen the
        // wait.
        const qint64 left = wait_ms - clock.elapsed();
        if (left <= 0) break;
        pollfd ready = {fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(left));
        if (polled < 0 && errno == EINTR) continue;
        answered = polled != 0;
    }
    ::close(fd);
    return answered;
}
