/*
 * The converted bytes are a temporary that lives through the fprintf call.
 */
#include "platform/qt/stderr_line.h"

#include <cstdio>

namespace platform::qt {

void say(const QString& text) {
    std::fprintf(stderr, "rifftap-panel: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

}  // namespace platform::qt
