/*
 * Writes a unit's id or address as one word without separators, and reads it back. encode and
 * decode share the test for plain bytes, so what one leaves bare the other accepts bare.
 */
#include "shell/remote/unit_word.h"

#include "platform/settings_key.h"

namespace {

// The bytes that stand for themselves, as in a settings section's name.
bool bare(char c) { return platform::is_plain_key_byte(c); }

// Takes small letters too, although encode() writes capitals; -1 marks any other byte.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

namespace unit_word {

QByteArray encode(const QString& id) {
    constexpr const char* digits = "0123456789ABCDEF";
    QByteArray word;
    for (const char c : id.toUtf8()) {
        if (bare(c)) {
            word += c;
        } else {
            // A char may be signed, and a negative value would index outside the digits. The byte
            // 0xC3 gives "%C3".
            const auto byte = static_cast<unsigned char>(c);
            word += '%';
            word += digits[byte >> 4];
            word += digits[byte & 0x0f];
        }
    }
    return word;
}

std::optional<QString> decode(const QByteArray& word) {
    if (word.isEmpty()) return std::nullopt;
    QByteArray bytes;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char c = word.at(i);
        if (bare(c)) {
            bytes += c;
            continue;
        }
        if (c != '%' || i + 2 >= word.size() || hex_digit(word.at(i + 1)) < 0 || hex_digit(word.at(i + 2)) < 0) {
            return std::nullopt;
        }
        // "%28" gives 2 * 16 + 8 = 40, which is '('.
        bytes += static_cast<char>(hex_digit(word.at(i + 1)) * 16 + hex_digit(word.at(i + 2)));
        i += 2;
    }
    return QString::fromUtf8(bytes);
}

}  // namespace unit_word
