/*
 * Takes and drops an exclusive flock that counts only while the path still names the locked file.
 * lock() repeats try_once() until it succeeds, is refused or runs out of time, and each failed try
 * puts its reason in problem_ and leaves no descriptor open. fd_ alone records that the lock is
 * held: it is set after the last check passes, and unlock() resets it.
 */
#include "platform/qt/file_lock.h"

#include <QtCore/QCoreApplication>

#include <QtCore/QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/qt/file_kind.h"

namespace platform::qt {
namespace {

constexpr auto retry_interval = std::chrono::milliseconds(10);

// Inode numbers are unique only within one device, so both must match.
bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

FileLock::Result FileLock::lock(int wait_ms) {
    if (is_locked()) return Result::locked;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    for (;;) {
        const Result result = try_once();
        // The deadline is tested after the try. With a wait of 25 ms, tries start at about 0, 10,
        // 20 and 30 ms, since the last sleep is not shortened.
        if (result != Result::busy || std::chrono::steady_clock::now() >= deadline) return result;
        std::this_thread::sleep_for(retry_interval);
    }
}

FileLock::Result FileLock::try_once() {
    const QByteArray native = QFile::encodeName(path_);
    struct stat before = {};
    if (::lstat(native.constData(), &before) == 0) {
        if (!S_ISREG(before.st_mode)) {
            problem_ = not_regular_file(before.st_mode);
            return Result::refused;
        }
    } else if (errno != ENOENT) {
        problem_ = QCoreApplication::translate("FileLock", "cannot be opened: %1").arg(qt_error_string(errno));
        return Result::refused;
    }
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
        problem_ = errno == ELOOP
                       ? QCoreApplication::translate("FileLock", "is a symbolic link, not a regular file")
                       : QCoreApplication::translate("FileLock", "cannot be opened: %1").arg(qt_error_string(errno));
        return Result::refused;
    }
    // Checks what was really opened, which may have replaced what lstat saw.
    struct stat opened = {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        problem_ = not_regular_file(opened.st_mode);
        ::close(fd);
        return Result::refused;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        problem_ = error == EWOULDBLOCK
                       ? QCoreApplication::translate("FileLock", "is held by another process")
                       : QCoreApplication::translate("FileLock", "cannot be locked: %1").arg(qt_error_string(error));
        return error == EWOULDBLOCK ? Result::busy : Result::refused;
    }
    // The holder before us removes the file as it lets go: a lock on a file
    // no longer at the path excludes no one, so the next try takes the new one.
    struct stat now = {};
    if (::lstat(native.constData(), &now) != 0 || !same_file(now, opened)) {
        ::close(fd);
        problem_ = QCoreApplication::translate("FileLock", "is held by another process");
        // Counts as busy, not refused, so that lock() tries again with the file now at the path.
        return Result::busy;
    }
    fd_ = fd;
    problem_.clear();
    return Result::locked;
}

void FileLock::unlock() {
    if (fd_ < 0) return;
    // The path may name another file by now, so it is unlinked only if it is still the one held.
    const QByteArray native = QFile::encodeName(path_);
    struct stat held = {};
    struct stat now = {};
    // Removed while still held, so that no one locks the file on its way out.
    if (::fstat(fd_, &held) == 0 && ::lstat(native.constData(), &now) == 0 && same_file(held, now)) {
        ::unlink(native.constData());
    }
    ::close(fd_);
    // Lets the destructor call unlock() again after an explicit call, without effect.
    fd_ = -1;
}

}  // namespace platform::qt
