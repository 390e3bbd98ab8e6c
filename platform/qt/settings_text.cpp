/*
 * Turns INI bytes into sections of keys and back. The parser walks the bytes once, line by line,
 * carrying the current section along; a line it cannot place only leaves its number behind, and
 * parsing goes on. The formatter sees nothing but the sections, so a header without keys is lost
 * in a round trip.
 */
#include "platform/qt/settings_text.h"

namespace platform::qt {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// Where the line that starts at `start` ends: its LF, CR or CR LF, or the end.
qsizetype line_end(const QByteArray& bytes, qsizetype start) {
    qsizetype end = start;
    while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
    return end;
}

QByteArray trimmed(const QByteArray& bytes) {
    qsizetype first = 0;
    qsizetype last = bytes.size();
    while (first < last && is_blank(bytes[first])) ++first;
    while (last > first && is_blank(bytes[last - 1])) --last;
    return bytes.mid(first, last - first);
}

void append_section(QByteArray& out, const QByteArray& name, const SettingsText::Section& keys) {
    if (!out.isEmpty()) out += '\n';
    out += '[' + name + "]\n";
    for (auto entry = keys.cbegin(); entry != keys.cend(); ++entry) out += entry.key() + '=' + entry.value() + '\n';
}

}  // namespace

const QByteArray SettingsText::general = QByteArrayLiteral("General");

SettingsText parse_settings_text(const QByteArray& bytes) {
    SettingsText text;
    QByteArray section = SettingsText::general;
    int number = 0;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = line_end(bytes, start);
        ++number;
        const QByteArray line = trimmed(bytes.mid(start, end - start));
        // CR LF is stepped over as one line end, so it adds one to the line number. After a last
        // line with no line end, start lands one past the size, which ends the loop.
        start = end + (bytes.mid(end, 2) == "\r\n" ? 2 : 1);
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) continue;
        // A '[' line without its closing ']' is damaged even if it holds an '=', so no key starts
        // with '['.
        if (line.startsWith('[')) {
            if (line.endsWith(']')) {
                section = trimmed(line.mid(1, line.size() - 2));
                if (section.isEmpty()) section = SettingsText::general;
                continue;
            }
        } else if (const qsizetype equals = line.indexOf('='); equals > 0) {
            const QByteArray key = trimmed(line.left(equals));
            if (!key.isEmpty()) {
                // The first '=' splits: "a = b=c" gives key "a" and value "b=c". A repeated key
                // keeps its last value, and a section opened again adds to its earlier keys.
                text.sections[section][key] = trimmed(line.mid(equals + 1));
                continue;
            }
        }
        if (text.damaged_line == 0) text.damaged_line = number;
    }
    return text;
}

QByteArray format_settings_text(const SettingsText& text) {
    QByteArray out;
    const auto general = text.sections.constFind(SettingsText::general);
    if (general != text.sections.cend() && !general->isEmpty()) append_section(out, SettingsText::general, *general);
    for (auto section = text.sections.cbegin(); section != text.sections.cend(); ++section) {
        if (section.key() != SettingsText::general && !section->isEmpty()) append_section(out, section.key(), *section);
    }
    return out;
}

}  // namespace platform::qt
