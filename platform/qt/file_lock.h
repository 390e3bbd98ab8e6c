#pragma once

#include <QtCore/QString>

#include <utility>

namespace platform::qt {

// An exclusive advisory lock (flock) on a regular file, taken without ever
// blocking on or reading what stands at its path. A FIFO, device, socket,
// folder or symbolic link there is refused without being opened; should one
// replace the file between the check and the open, the open still returns at
// once (O_NONBLOCK, O_NOFOLLOW) and it is refused after all. The file is made
// (mode 0600) when missing and removed when the lock is released, as
// QLockFile does; both hold flock on it, so they exclude each other, and a
// lock whose holder died is free at once (the kernel drops its flock).
// Nothing is ever read from or written to the file. One thread at a time.
class FileLock final {
public:
    enum class Result {
        locked,   // held until unlock() or the end of this object
        busy,     // another process held it for the whole wait
        refused,  // the path is not a regular file, or cannot be opened
    };

    explicit FileLock(QString path) : path_(std::move(path)) {}
    ~FileLock() { unlock(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Tries now and then every 10 ms for up to `wait_ms` milliseconds (0: one
    // try). Answers at once when the path is refused.
    Result lock(int wait_ms);
    // Removes the file and releases the lock; nothing when not held.
    void unlock();

    bool is_locked() const { return fd_ >= 0; }
    const QString& path() const { return path_; }
    // Why the last lock() did not lock, as the end of a sentence that starts
    // with the path ("is a FIFO, not a regular file"); empty after a success.
    const QString& problem() const { return problem_; }

private:
    Result try_once();

    QString path_;
    QString problem_;
    int fd_ = -1;
};

}  // namespace platform::qt
