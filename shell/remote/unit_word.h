#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

// A unit's id as one word of the one-panel socket's lines, which split at
// spaces: its UTF-8 with every byte outside A-Z, a-z, 0-9, '_', '.' and '-'
// written %XX (hexadecimal capitals), as in the unit's settings section
// (platform/settings_key.h), so "Velmorant RiffTap Pro (client 24)"
// is "Velmorant%20RiffTap%20Pro%20%28client%2024%29". An id of 63 bytes
// takes at most 189.
namespace unit_word {

QByteArray encode(const QString& id);
// The id of a word, or none when the word is empty, holds a byte that
// encode() never leaves bare, or a '%' without two hexadecimal digits.
std::optional<QString> decode(const QByteArray& word);

}  // namespace unit_word
