#pragma once

#include <QtCore/QString>

#include <sys/types.h>

namespace platform::qt {

// What a file of `mode` (st_mode) is, for a message: "a FIFO", "a folder".
QString file_kind(mode_t mode);

// "is a FIFO, not a regular file", to end a sentence that starts with a path.
QString not_regular_file(mode_t mode);

}  // namespace platform::qt
