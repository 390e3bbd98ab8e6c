/*
 * Turns the words of the command line and of a socket line into one request, and a request back
 * into a line. from_line() hands the value of each unit, mix and ring word to the same set_
 * methods that read single values, so the spellings and ranges they take hold for the socket too.
 * Each set_ method checks before it assigns, so a refused value leaves the request as it was.
 */
#include "shell/remote/control_request.h"

#include <QtCore/QList>

#include "device/control_values.h"
#include "shell/remote/unit_word.h"

namespace {

// Digits only, at most three of them: 0 to 999.
std::optional<int> small_number(QStringView digits) {
    // The length limit also keeps the sum below from overflowing an int.
    if (digits.isEmpty() || digits.size() > 3) return std::nullopt;
    int value = 0;
    for (const QChar digit : digits) {
        if (digit < QLatin1Char('0') || digit > QLatin1Char('9')) return std::nullopt;
        value = value * 10 + (digit.unicode() - '0');
    }
    return value;
}

}  // namespace

bool ControlRequest::set_mix(const QString& value) {
    const bool relative = value.startsWith(QLatin1Char('+')) || value.startsWith(QLatin1Char('-'));
    const std::optional<int> number = small_number(QStringView(value).mid(relative ? 1 : 0));
    // A sign makes it a step, held to step_maximum; without one it is a level, held to the
    // control's range. So "+40" is taken and "40" is refused, and a lone "-" has no digits and
    // fails too.
    if (!number || (relative ? *number > step_maximum : !control_values::is_mix(*number))) return false;
    mix = value.startsWith(QLatin1Char('-')) ? -*number : *number;
    mix_relative = relative;
    return true;
}

bool ControlRequest::set_ring(const QString& value) {
    if (value == QLatin1String("on")) {
        ring = Ring::on;
    } else if (value == QLatin1String("off")) {
        ring = Ring::off;
    } else if (value == QLatin1String("toggle")) {
        ring = Ring::toggle;
    } else {
        return false;
    }
    return true;
}

bool ControlRequest::set_unit(const QString& value) {
    constexpr qsizetype longest_id = 63;
    const QByteArray bytes = value.toUtf8();
    // Counted in UTF-8 bytes, not characters: 40 letters of two bytes each make 80 and are
    // refused.
    if (bytes.isEmpty() || bytes.size() > longest_id) return false;
    unit = bytes.toStdString();
    return true;
}

QByteArray ControlRequest::to_line() const {
    QByteArray line = QByteArrayLiteral("control");
    if (!unit.empty()) line += " unit=" + unit_word::encode(QString::fromStdString(unit));
    if (mix) {
        line += " mix=";
        // number() writes a minus but no plus: without this a step of 2 would be read back as the
        // level 2.
        if (mix_relative && *mix >= 0) line += '+';
        line += QByteArray::number(*mix);
    }
    constexpr const char* ring_words[] = {"", " ring=on", " ring=off", " ring=toggle"};
    // Indexed by the enumerator, so the table must keep the order of ControlChange::Ring, with the
    // empty word for keep.
    line += ring_words[static_cast<int>(ring)];
    if (quit) line += " quit";
    return line;
}

std::optional<ControlRequest> ControlRequest::from_line(const QByteArray& line) {
    // split() keeps empty parts, so a doubled or trailing space gives an empty word, which the
    // last branch refuses.
    const QList<QByteArray> words = line.split(' ');
    if (words.constFirst() != "control") return std::nullopt;
    ControlRequest request;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QByteArray& word = words.at(i);
        // The words may come in any order but each key once: a field that is already set sends a
        // repeated word to the last branch.
        if (word.startsWith("unit=") && request.unit.empty()) {
            const std::optional<QString> unit = unit_word::decode(word.mid(5));
            if (!unit || !request.set_unit(*unit)) return std::nullopt;
        } else if (word.startsWith("mix=") && !request.mix) {
            if (!request.set_mix(QString::fromLatin1(word.mid(4)))) return std::nullopt;
        } else if (word.startsWith("ring=") && request.ring == Ring::keep) {
            if (!request.set_ring(QString::fromLatin1(word.mid(5)))) return std::nullopt;
        } else if (word == "quit" && !request.quit) {
            request.quit = true;
        } else {
            return std::nullopt;
        }
    }
    return request;
}
