#pragma once

#include <QtCore/QString>

namespace platform::qt {

// Writes "rifftap-panel: TEXT" and a line end to standard error, flushed, in
// the locale's encoding: how every part of the panel tells the user what it
// found or did. A closed standard error loses the line, nothing else (the
// panel ignores SIGPIPE). Any thread.
void say(const QString& text);

}  // namespace platform::qt
