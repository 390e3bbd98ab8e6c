// The socket's file mode: a socket listens only once it is private (0600,
// whatever the umask), and one that cannot be made private is removed and
// the listen fails with the reason. chmod is wrapped at link time
// (-Wl,--wrap=chmod) so that a test can make it fail.

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "shell/guard/local_line_server.h"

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

QTEST_GUILESS_MAIN(LocalLineServerTest)
#include "local_line_server_test.moc"
