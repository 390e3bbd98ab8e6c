/*
 * Reads one bundle value, copying its text before the string is released.
 */
#include "shell/window/bundle_text.h"

#include "platform/platform_string.h"
#include "platform/window_services.h"

QString bundle_text(const char* key) {
    const StringRef value = platform::bundle_copy_info_value(key);
    QString text = QString::fromUtf8(platform::string_utf8(value));
    platform::string_release(value);
    return text;
}
