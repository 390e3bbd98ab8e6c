#include "platform/qt/file_kind.h"

#include <sys/stat.h>

namespace platform::qt {

QString file_kind(mode_t mode) {
    if (S_ISREG(mode)) return QStringLiteral("a regular file");
    if (S_ISFIFO(mode)) return QStringLiteral("a FIFO");
    if (S_ISCHR(mode)) return QStringLiteral("a character device");
    if (S_ISBLK(mode)) return QStringLiteral("a block device");
    if (S_ISSOCK(mode)) return QStringLiteral("a socket");
    if (S_ISDIR(mode)) return QStringLiteral("a folder");
    if (S_ISLNK(mode)) return QStringLiteral("a symbolic link");
    return QStringLiteral("a file of an unknown kind");
}

QString not_regular_file(mode_t mode) { return QStringLiteral("is %1, not a regular file").arg(file_kind(mode)); }

}  // namespace platform::qt
