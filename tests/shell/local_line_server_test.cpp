// The socket's file mode: a socket listens only once it is private (0600,
// whatever the umask), and one that cannot be made private is removed and
// the listen fails with the reason. chmod is wrapped at link time
// (-Wl,--wrap=chmod) so that a test can make it fail. And what clients
// cannot make it do: answer a line whose client has gone, or close a
// connection whose line has arrived to make room for another.

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "shell/guard/local_line_server.h"
#include "tests/support/event_wait.h"

namespace {

int g_chmod_error = 0;  // what the next chmod fails with; 0: it does its work

// Whether a client can connect to the socket at `path`.
bool reachable(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::memcpy(address.sun_path, native.constData(), static_cast<std::size_t>(native.size()));
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// A client connected to `path`, or -1.
int connected_client(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::memcpy(address.sun_path, native.constData(), static_cast<std::size_t>(native.size()));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
    ::close(fd);
    return -1;
}

// The line that has come back on `fd` so far (peeked: it stays to be read),
// or empty.
QByteArray line_so_far(int fd) {
    char bytes[64];
    const ssize_t got = ::recv(fd, bytes, sizeof bytes, MSG_DONTWAIT | MSG_PEEK);
    const QByteArray answer(bytes, got > 0 ? static_cast<qsizetype>(got) : 0);
    return answer.contains('\n') ? answer : QByteArray();
}

// Whether the server holds `fd` open without having answered.
bool held_unanswered(int fd) {
    char byte = 0;
    return ::recv(fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK) < 0 && errno == EAGAIN;
}

}  // namespace

extern "C" int __real_chmod(const char* path, mode_t mode);   // NOLINT(bugprone-reserved-identifier): the linker's
extern "C" int __wrap_chmod(const char* path, mode_t mode) {  // NOLINT(bugprone-reserved-identifier): the linker's
    if (g_chmod_error == 0) return __real_chmod(path, mode);
    errno = g_chmod_error;
    return -1;
}

class LocalLineServerTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(folder_.isValid());
        path_ = folder_.filePath(QStringLiteral("line.socket"));
        umask_ = ::umask(0);  // a socket bound now is open to everyone until chmod closes it
    }
    void cleanup() {
        ::umask(umask_);
        g_chmod_error = 0;
    }
    void a_socket_listens_private();
    void a_socket_that_cannot_be_made_private_is_removed();
    void a_line_whose_client_has_gone_is_dropped();
    void a_crowd_is_read_before_anyone_is_made_room_for();

private:
    QTemporaryDir folder_;
    QString path_;
    mode_t umask_ = 0;
};

void LocalLineServerTest::a_socket_listens_private() {
    LocalLineServer server([](const QByteArray&) { return QByteArray(); });
    QCOMPARE(server.listen(path_), QString());
    struct stat info = {};
    QCOMPARE(::lstat(QFile::encodeName(path_).constData(), &info), 0);
    QVERIFY(S_ISSOCK(info.st_mode));
    QCOMPARE(info.st_mode & 07777, mode_t{0600});
    QVERIFY(reachable(path_));
}

void LocalLineServerTest::a_socket_that_cannot_be_made_private_is_removed() {
    LocalLineServer server([](const QByteArray&) { return QByteArray(); });
    g_chmod_error = EIO;
    bool in_use = true;
    const QString error = server.listen(path_, &in_use);
    QVERIFY2(error.contains(QLatin1String("private")) && error.contains(qt_error_string(EIO)), qPrintable(error));
    QVERIFY(!in_use);
    QVERIFY(!QFileInfo::exists(path_));
    QVERIFY(!reachable(path_));
    // Nothing of it stands in the way of the next try.
    g_chmod_error = 0;
    QCOMPARE(server.listen(path_), QString());
    QVERIFY(reachable(path_));
}

void LocalLineServerTest::a_line_whose_client_has_gone_is_dropped() {
    QByteArrayList lines;
    LocalLineServer server([&lines](const QByteArray& line) {
        lines << line;
        return QByteArrayLiteral("done\n");
    });
    QCOMPARE(server.listen(path_), QString());
    // Both wait in the queue, as at a stopped panel; the first gives up.
    const int gone = connected_client(path_);
    const int waiting = connected_client(path_);
    QVERIFY(gone >= 0 && waiting >= 0);
    QCOMPARE(::send(gone, "first\n", 6, 0), 6);
    QCOMPARE(::send(waiting, "second\n", 7, 0), 7);
    ::close(gone);
    QVERIFY(test_support::wait_for_event([&] { return line_so_far(waiting) == QByteArray("done\n"); }));
    QCOMPARE(lines, QByteArrayList{"second"});
    ::close(waiting);
}

void LocalLineServerTest::a_crowd_is_read_before_anyone_is_made_room_for() {
    int answered = 0;
    LocalLineServer server([&answered](const QByteArray&) {
        ++answered;
        return QByteArrayLiteral("done\n");
    });
    QCOMPARE(server.listen(path_), QString());
    // More than max_connections, every line sent before the server reads any.
    constexpr int crowd = LocalLineServer::max_connections + 4;
    std::vector<int> clients;
    for (int i = 0; i < crowd; ++i) {
        clients.push_back(connected_client(path_));
        QVERIFY(clients.back() >= 0);
        QCOMPARE(::send(clients.back(), "go\n", 3, 0), 3);
    }
    for (const int client : clients) {
        QVERIFY(test_support::wait_for_event([&] { return line_so_far(client) == QByteArray("done\n"); }));
    }
    QCOMPARE(answered, crowd);
    for (const int client : clients) ::close(client);
    // Silent ones are still made room for, the oldest first, told that it
    // may ask again; the one that came last is held.
    clients.clear();
    for (int i = 0; i <= LocalLineServer::max_connections; ++i) {
        clients.push_back(connected_client(path_));
        QVERIFY(clients.back() >= 0);
    }
    QVERIFY(test_support::wait_for_event(
        [&] { return line_so_far(clients.front()) == QByteArray(LocalLineServer::busy_answer); }));
    QVERIFY(held_unanswered(clients.back()));
    for (const int client : clients) ::close(client);
}

QTEST_GUILESS_MAIN(LocalLineServerTest)
#include "local_line_server_test.moc"
