#pragma once

#include <QtCore/QString>

// A JSON string of `text`: quoted, with the quote, the backslash and every
// control character below U+0020 escaped. For the JSON the command line
// prints.
QString json_string(const QString& text);
