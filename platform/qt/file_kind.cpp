/*
 * Turns the type bits of a file's mode into a translated phrase, which not_regular_file puts
 * inside a longer one.
 */
#include "platform/qt/file_kind.h"

#include <QtCore/QCoreApplication>

#include <sys/stat.h>

namespace platform::qt {

// The S_IS tests compare the whole type field, so at most one can match; permission bits play no
// part.
QString file_kind(mode_t mode) {
    if (S_ISREG(mode)) return QCoreApplication::translate("FileKind", "a regular file");
    if (S_ISFIFO(mode)) return QCoreApplication::translate("FileKind", "a FIFO");
    if (S_ISCHR(mode)) return QCoreApplication::translate("FileKind", "a character device");
    if (S_ISBLK(mode)) return QCoreApplication::translate("FileKind", "a block device");
    if (S_ISSOCK(mode)) return QCoreApplication::translate("FileKind", "a socket");
    if (S_ISDIR(mode)) return QCoreApplication::translate("FileKind", "a folder");
    if (S_ISLNK(mode)) return QCoreApplication::translate("FileKind", "a symbolic link");
    return QCoreApplication::translate("FileKind", "a file of an unknown kind");
}

QString not_regular_file(mode_t mode) {
    // The kind is already translated, article included, so a translation of this phrase must keep
    // %1.
    return QCoreApplication::translate("FileKind", "is %1, not a regular file").arg(file_kind(mode));
}

}  // namespace platform::qt
