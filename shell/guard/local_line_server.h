#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QSocketNotifier>
#include <QtCore/QString>
#include <QtCore/QTimer>

#include <sys/types.h>

#include <deque>
#include <functional>
#include <memory>

// A Unix stream socket at a path that answers one line per connection: a
// client sends a line (up to max_line bytes with its '\n'), gets the answer
// of `answer` (nothing when it is empty) and is disconnected.
//
// What a client cannot do to it:
//   - hold it: at most max_connections are held at once, each for at most
//     line_deadline_ms to send its line; one more first reads what the held
//     ones have sent (answering each whole line), and then, if none has
//     finished its line, closes the oldest with the answer busy_answer: its
//     request was not read, so its client may send it again. So the server
//     never holds more than max_connections descriptors, whatever comes,
//     and never one of the last reserved_descriptors below the process's
//     limit: the rest of the process keeps its share (a save).
//   - have a request done that it gave up on: a line whose client has closed
//     its connection by the time it is read (it waited for a stopped panel
//     and reported a failure) is dropped unanswered.
//   - switch it off: unlike QLocalServer, a failed accept() does not close
//     the server. Out of descriptors, it closes the oldest connection held,
//     or, holding none, pauses accepting for retry_ms; after any other
//     failure it listens anew on the same path. Each is said once on stderr.
// The socket file is created by listen() without replacing anything at the
// path (bind() fails on an existing file), and removed on destruction only
// while it is still the one this server made. Main thread only.
class LocalLineServer final : public QObject {
    Q_OBJECT

public:
    static constexpr int max_connections = 8;
    static constexpr int line_deadline_ms = 500;
    // Bytes, the '\n' included: room for a raise request with a launcher's
    // activation token (activation_token.h), and for a control request that
    // names a unit (ControlRequest).
    static constexpr int max_line = 256;
    static constexpr int retry_ms = 100;
    // Descriptors below the process's limit that a connection never takes,
    // so that a settings save (a lock, the file, its replacement) still can.
    static constexpr int reserved_descriptors = 8;
    // Sent to a connection closed to make room before its line was read.
    static constexpr const char* busy_answer = "busy\n";

    using Answer = std::function<QByteArray(const QByteArray& line)>;

    // `line` is handed over without its '\n'.
    explicit LocalLineServer(Answer answer, QObject* parent = nullptr);
    ~LocalLineServer() override;
    LocalLineServer(const LocalLineServer&) = delete;
    LocalLineServer& operator=(const LocalLineServer&) = delete;

    // Binds and listens at `path` (its folder should be private: the file
    // gets mode 0600 after the bind, before it listens). Answers empty, or
    // why it failed, and then no socket file of its own is left at the path
    // (one it could not make private is removed); `in_use` tells that
    // something already stood at the path.
    QString listen(const QString& path, bool* in_use = nullptr);

private:
    struct Connection {
        int fd = -1;
        QSocketNotifier* notifier = nullptr;  // a child of the server
        QByteArray line;
        qint64 deadline_ms = 0;  // on monotonic_ms()
    };

    void accept_all();
    void read_from(Connection* connection);
    // Reads every held connection that has something to read.
    void read_ready();
    void evict(Connection* connection);
    static bool client_gone(const Connection& connection);
    void close_connection(Connection* connection);
    void close_expired();
    void arm_deadline();
    void stop_listening();
    void say_once(unsigned notice, const QString& text);

    Answer answer_;
    QString path_;
    int fd_ = -1;
    long descriptor_ceiling_ = 0;  // a connection's descriptor must be below it
    dev_t device_ = 0;             // the socket file this server made
    ino_t inode_ = 0;
    QSocketNotifier* notifier_ = nullptr;                  // a child of the server, while it listens
    std::deque<std::unique_ptr<Connection>> connections_;  // oldest first
    QTimer deadline_;
    QTimer resume_;
    unsigned said_ = 0;
};
