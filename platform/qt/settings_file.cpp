#include "platform/qt/settings_file.h"

#include <QtCore/QCoreApplication>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/qt/file_kind.h"

namespace platform::qt {
namespace {

constexpr int max_link_hops = 40;  // as the kernel's own limit
// A save's new file is <file>.saving-XXXXXX until it is renamed into place.
constexpr const char* temporary_infix = ".saving-";
constexpr qsizetype temporary_suffix = 6;

bool is_temporary_name(const QByteArray& name, const QByteArray& prefix) {
    if (name.size() != prefix.size() + temporary_suffix || !name.startsWith(prefix)) return false;
    return std::all_of(name.cbegin() + prefix.size(), name.cend(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

QString error_text(int error) { return qt_error_string(error); }

// target() stops after max_link_hops, so a link here is the end of a chain.
QString not_regular(mode_t mode) {
    return S_ISLNK(mode) ? QCoreApplication::translate(
                               "Settings", "is a chain of symbolic links too long to follow, not a regular file")
                         : not_regular_file(mode);
}

// Whether the panel may replace the file: it must grant write permission to
// someone (a file made read-only is left alone even by root, who passes every
// permission check) and to this process.
bool grants_writing(const QByteArray& path, mode_t mode) {
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(path.constData(), W_OK) == 0;
}

// Owns a descriptor and closes it on every way out of the scope. It may hold the negative result
// of a failed open, which is not closed. Copying is barred because two owners would close the same
// number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Reads up to `limit` bytes; answers false, with errno set, on a read error.
bool read_up_to(int fd, qint64 limit, QByteArray& bytes) {
    bytes.resize(limit);
    qint64 done = 0;
    while (done < limit) {
        const ssize_t got = ::read(fd, bytes.data() + done, static_cast<size_t>(limit - done));
        // A signal that arrives before any byte was read is no error, so the read is tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        done += got;
    }
    // Cuts off the part of the buffer that the file did not fill.
    bytes.resize(done);
    return true;
}

}  // namespace

QString SettingsFile::target() const {
    QString current = path_;
    for (int hop = 0; hop < max_link_hops; ++hop) {
        const QFileInfo info(current);
        if (!info.isSymLink()) return current;
        const QByteArray native = QFile::encodeName(current);
        QByteArray link(PATH_MAX, '\0');
        const ssize_t size = ::readlink(native.constData(), link.data(), static_cast<size_t>(link.size()));
        // readlink cuts a long name without saying so: a result that fills the buffer may be
        // incomplete and is not followed.
        if (size <= 0 || size >= link.size()) return current;
        link.resize(size);
        const QString next = QFile::decodeName(link);
        // A relative link counts from the folder that holds the link, not from the working
        // directory: /a/conf pointing to b/conf leads to /a/b/conf.
        current = QDir::isAbsolutePath(next) ? next : info.dir().filePath(next);
    }
    return current;
}

SettingsFile::Reading SettingsFile::read() const {
    Reading reading;
    const QByteArray native = QFile::encodeName(target());
    struct stat info = {};
    if (::lstat(native.constData(), &info) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            reading.state = State::unreadable;
            reading.problem = QCoreApplication::translate("Settings", "cannot be read: %1").arg(error_text(errno));
        }
        return reading;
    }
    if (!S_ISREG(info.st_mode)) {
        reading.state = State::not_regular;
        reading.problem = not_regular(info.st_mode);
        return reading;
    }
    // O_NONBLOCK and O_NOFOLLOW: should the file have been swapped for a FIFO
    // or a link since the lstat, the open still returns at once.
    const Descriptor file(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (file.fd() < 0) {
        reading.state = State::unreadable;
        reading.problem = QCoreApplication::translate("Settings", "cannot be read: %1").arg(error_text(errno));
        return reading;
    }
    if (::fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode)) {
        reading.state = State::not_regular;
        reading.problem = not_regular(info.st_mode);
        return reading;
    }
    const bool writable = grants_writing(native, info.st_mode);
    // One byte past the limit tells a file that is too large, however large.
    QByteArray bytes;
    if (!read_up_to(file.fd(), max_size + 1, bytes)) {
        reading.state = State::unreadable;
        reading.problem = QCoreApplication::translate("Settings", "cannot be read: %1").arg(error_text(errno));
        return reading;
    }
    const bool too_large = bytes.size() > max_size;
    if (too_large) {
        // Its whole lines within the limit still count; the rest is not read.
        const qsizetype end = std::max(bytes.lastIndexOf('\n', max_size - 1), bytes.lastIndexOf('\r', max_size - 1));
        bytes.truncate(end + 1);
    }
    reading.text = parse_settings_text(bytes);
    if (too_large) {
        reading.state = writable ? State::damaged : State::read_only;
        reading.problem = QCoreApplication::translate("Settings", "is larger than %1 KiB").arg(max_size / 1024);
        if (!writable) reading.problem += QStringLiteral(" and read-only");
    } else if (!writable) {
        reading.state = State::read_only;
        reading.problem = QCoreApplication::translate("Settings", "is read-only");
    } else if (reading.text.damaged_line != 0) {
        reading.state = State::damaged;
        reading.problem = QCoreApplication::translate("Settings", "has a line that is not a setting (line %1)")
                              .arg(reading.text.damaged_line);
    } else {
        reading.state = State::usable;
    }
    return reading;
}

QString SettingsFile::replace(const QByteArray& bytes) const {
    const QString file = target();
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder)) return QCoreApplication::translate("Settings", "cannot make the folder %1").arg(folder);
    // A name that only a save gives (<file>.saving-XXXXXX): a save cut short
    // by a kill leaves nothing else, and remove_leftovers() takes exactly
    // those, never a user's own <file>.backup. Written with write(2) and
    // synced here: a write that stops partway (the disk filled, the file size
    // limit reached) is an error, never a shorter file renamed into place.
    QTemporaryFile out(file + QLatin1String(temporary_infix) + QLatin1String("XXXXXX"));
    if (!out.open()) return out.errorString();
    const int descriptor = out.handle();
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return error_text(written < 0 ? errno : ENOSPC);
        data += written;
        left -= written;
    }
    // The file keeps its permissions; a new one gets the usual 0666 less the umask.
    struct stat existing = {};
    mode_t mode = 0;
    if (::stat(QFile::encodeName(file).constData(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        mode = ::umask(0);
        ::umask(mode);
        mode = 0666 & ~mode;
    }
    if (::fchmod(descriptor, mode) != 0 || ::fdatasync(descriptor) != 0) return error_text(errno);
    if (::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(file).constData()) != 0) {
        return error_text(errno);
    }
    out.setAutoRemove(false);  // it is the file now
    return {};
}

QString SettingsFile::set_aside() const {
    const QByteArray file = QFile::encodeName(target());
    const QByteArray bad = file + ".bad";
    const QByteArray fresh = bad + ".new";
    ::unlink(fresh.constData());
    // link() fails when the new name exists, so the link is made under a name of its own and then
    // renamed over an older .bad copy, which stays in place until that moment.
    if (::link(file.constData(), fresh.constData()) == 0) {
        if (::rename(fresh.constData(), bad.constData()) == 0) return {};
        const int error = errno;
        ::unlink(fresh.constData());
        return error_text(error);
    }
    // Without a hard link the file itself is moved, so nothing is left at the target until
    // replace() writes there.
    if (::rename(file.constData(), bad.constData()) == 0) return {};
    return error_text(errno);
}

}  // namespace platform::qt

namespace platform::qt {

int SettingsFile::remove_leftovers() const {
    const QFileInfo file(target());
    const QByteArray folder = QFile::encodeName(file.absolutePath());
    const QByteArray prefix = QFile::encodeName(file.fileName()) + temporary_infix;
    DIR* listing = ::opendir(folder.constData());
    if (listing == nullptr) return 0;
    const int folder_fd = ::dirfd(listing);
    int removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (!is_temporary_name(name, prefix)) continue;
        struct stat info = {};
        if (::fstatat(folder_fd, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
        if (::unlinkat(folder_fd, name.constData(), 0) == 0) ++removed;
    }
    ::closedir(listing);
    return removed;
}

}  // namespace platform::qt
