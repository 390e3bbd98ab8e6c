/*
 * Makes a unit's raw id printable and finds the unit again from either its raw or its printable
 * form.
 */
#include "shell/window/unit_text.h"

#include <QtCore/QByteArray>

#include "device/unit_list.h"

namespace unit_text {

QString shown(std::string_view id) {
    const QString text = QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size()));
    QString safe;
    safe.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code < 0x20 || (code >= 0x7f && code <= 0x9f)) {
            // The padding and the capitals apply to the digits alone, so the x stays small: a line
            // feed, code 10, gives "a", then "0a", then "\x0A".
            safe += QStringLiteral("\\x") + QString::number(code, 16).rightJustified(2, QLatin1Char('0')).toUpper();
        } else {
            safe += c;
        }
    }
    return safe;
}

int find(const UnitList& units, const QString& given) {
    const QByteArray bytes = given.toUtf8();
    const std::string_view raw(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    for (int i = 0; i < units.count(); ++i) {
        if (std::string_view(units[i].id) == raw) return i;
    }
    // A second pass, so that a unit whose raw id matches wins over an earlier one that is merely
    // shown that way.
    for (int i = 0; i < units.count(); ++i) {
        if (shown(units[i].id) == given) return i;
    }
    return -1;
}

std::string id_of(const UnitList& units, std::string_view given) {
    const int found = find(units, QString::fromUtf8(given.data(), static_cast<qsizetype>(given.size())));
    return found < 0 ? std::string(given) : std::string(units[found].id);
}

}  // namespace unit_text
