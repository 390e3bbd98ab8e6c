#pragma once

#include <QtCore/QString>

// The value of `key` in the application's bundle information
// (resources/bundle_info.json), as text; empty when the bundle has none.
QString bundle_text(const char* key);
