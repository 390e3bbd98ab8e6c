#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QElapsedTimer>
#include <QtCore/QString>

// The client side of LocalLineServer: connects to a Unix socket at a path,
// telling apart what the answer proves.
class LocalLineClient final {
public:
    enum class Reach {
        connected,  // a server accepted the connection
        busy,       // a server listens but its queue stayed full for the whole wait
        refused,    // nothing listens there: a socket left behind, or not a socket
        absent,     // nothing at the path
        failed,     // anything else (permissions, a path too long); see error()
    };

    // The longest answer line taken, with its '\n': room for the list of
    // the units present (UnitListing).
    static constexpr int max_answer = 4096;

    LocalLineClient() = default;
    ~LocalLineClient();
    LocalLineClient(const LocalLineClient&) = delete;
    LocalLineClient& operator=(const LocalLineClient&) = delete;

    // Waits at most `wait_ms` milliseconds for room in the server's queue.
    Reach connect_to(const QString& path, int wait_ms);
    // Sends `line` (with its '\n') and waits at most `wait_ms` milliseconds in
    // all for one line back; answers it with its '\n', or empty when none came
    // or it grew longer than max_answer bytes. A server that made room for
    // others before it read the line (LocalLineServer::busy_answer) is asked
    // again on a new connection, within the same wait.
    QByteArray ask(const QByteArray& line, int wait_ms);
    // Why the last call failed.
    const QString& error() const { return error_; }

private:
    void close();

    // Sends `line` and reads one line back, until `deadline_ms` on `clock`.
    QByteArray ask_once(const QByteArray& line, const QElapsedTimer& clock, qint64 deadline_ms);

    int fd_ = -1;
    QString path_;  // the last connect_to's
    QString error_;
};
