/*
 * Turns the core's plain values into the forms a script or user reads, and a socket answer line
 * back into the same struct. The set_ methods fill the fields; to_answer, text and json only read
 * them. from_answer parses what to_answer writes, and the two share one table of state words, so
 * the order and form of the words must change in both together.
 */
#include "shell/remote/panel_state.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QList>

#include <array>
#include <utility>

#include "device/control_values.h"
#include "device/device_name.h"
#include "device/unit_list.h"
#include "shell/remote/json_text.h"
#include "shell/remote/unit_word.h"
#include "shell/window/status_line.h"
#include "shell/window/unit_text.h"

namespace {

using State = DeviceStatus::State;

// Read in both directions, state to word and word to state, so each word must stay unique and free
// of spaces, which split the answer line.
constexpr std::array<std::pair<State, const char*>, 6> state_words = {{
    {State::none, "none"},
    {State::no_sequencer, "no-sequencer"},
    {State::looking, "looking"},
    {State::connected, "connected"},
    {State::refusing, "refusing"},
    {State::busy, "busy"},
}};

const char* word_of(State state) {
    for (const auto& [known, word] : state_words) {
        if (known == state) return word;
    }
    // Reached only by a state that has no row in the table.
    return "none";
}

}  // namespace

void PanelState::set_values(int core_mix, int core_ring) {
    mix = core_mix;
    ring = core_ring == control_values::ring_on;
}

void PanelState::set_units(const UnitList& units, int driven) {
    unit_count = units.count();
    // An index outside the list, -1 included, leaves an empty id and number 0, the mark by which
    // the answer and the JSON leave the unit out. With three units and index 2, the number is 3.
    const bool held = driven >= 0 && driven < unit_count;
    unit = held ? unit_text::shown(units[driven].id) : QString();
    unit_number = held ? driven + 1 : 0;
}

void PanelState::set_status(const DeviceStatus& status) {
    state = status.state();
    address = QString::fromUtf8(status.address());
    holder_pid = status.holder_pid();
    holder_name = QString::fromUtf8(status.holder_name());
}

QString PanelState::state_name() const { return QString::fromLatin1(word_of(state)); }

QString PanelState::device() const {
    if (!connected()) return {};
    const QString name = QString::fromLatin1(device_name);
    return address.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, address);
}

QByteArray PanelState::to_answer() const {
    // An unknown unit takes precedence over a failed save, so the first word carries one of the
    // two flags at most.
    QByteArray line = !unit_known ? QByteArrayLiteral("unknown ")
                      : saved     ? QByteArrayLiteral("ok ")
                                  : QByteArrayLiteral("unsaved ");
    line += word_of(state);
    line += ' ' + QByteArray::number(mix) + (ring ? " 1" : " 0");
    // The unit goes before the address and the holder because the reader looks for it in the fifth
    // word only. The second of three units gives "unit=2/3/RTP0001".
    if (unit_number > 0) {
        line += " unit=" + QByteArray::number(unit_number) + '/' + QByteArray::number(unit_count) + '/' +
                unit_word::encode(unit);
    }
    if (!address.isEmpty()) line += ' ' + address.toUtf8();
    if (state == State::busy) {
        // The unset value -1 is sent as 0, since from_answer refuses a negative process id.
        line += ' ' + QByteArray::number(holder_pid < 0 ? 0 : holder_pid);
        if (holder_pid > 0 && !holder_name.isEmpty()) line += ' ' + holder_name.toUtf8();
    }
    // Cuts to 319 bytes so that the '\n' still fits in 320; what is lost is the end of the line,
    // where a holder's name stands.
    return line.left(max_answer - 1) + '\n';
}

std::optional<PanelState> PanelState::from_answer(const QByteArray& line) {
    // Trimming drops the '\n', which would otherwise stay attached to the last word and fail the
    // comparison with "0" or "1".
    QList<QByteArray> words = line.trimmed().split(' ');
    if (words.size() < 4) return std::nullopt;
    PanelState state;
    if (words.at(0) != "ok" && words.at(0) != "unsaved" && words.at(0) != "unknown") return std::nullopt;
    // The first word holds one flag, so an "unknown" line reads as saved.
    state.saved = words.at(0) != "unsaved";
    state.unit_known = words.at(0) != "unknown";
    bool known = false;
    for (const auto& [value, word] : state_words) {
        if (words.at(1) == word) {
            state.state = value;
            known = true;
        }
    }
    bool number = false;
    state.mix = words.at(2).toInt(&number);
    // toInt gives 0 on a failed parse, which could pass for a real level, so `number` is tested as
    // well as the range.
    if (!known || !number || !control_values::is_mix(state.mix) || (words.at(3) != "0" && words.at(3) != "1")) {
        return std::nullopt;
    }
    state.ring = words.at(3) == "1";
    if (words.size() > 4 && words.at(4).startsWith("unit=")) {
        if (!state.read_unit(words.at(4).mid(5))) return std::nullopt;
        // Taking the unit out puts the address or process id at index 4 with or without a unit: in
        // "ok connected 12 1 unit=1/2/RTP0001 20:0" the fifth word becomes "20:0".
        words.removeAt(4);
    }
    if (state.state != State::busy) {
        if (words.size() > 5) return std::nullopt;
        if (words.size() == 5) state.address = QString::fromUtf8(words.at(4));
        return state;
    }
    // A busy line without a process id means a holder that cannot be named, which is 0 and not the
    // field's default of -1.
    state.holder_pid = 0;
    if (words.size() == 4) return state;
    state.holder_pid = words.at(4).toInt(&number);
    if (!number || state.holder_pid < 0) return std::nullopt;
    // The name is the rest of the line: a program's name may hold spaces.
    state.holder_name = QString::fromUtf8(words.mid(5).join(' '));
    return state;
}

// An id cannot add a part of its own, because encode() writes '/' as %2F. Fields may already be
// set when this fails; from_answer then discards the whole state.
bool PanelState::read_unit(const QByteArray& word) {
    const QList<QByteArray> parts = word.split('/');
    if (parts.size() != 3) return false;
    bool numbers = false;
    unit_number = parts.at(0).toInt(&numbers);
    if (!numbers) return false;
    unit_count = parts.at(1).toInt(&numbers);
    const std::optional<QString> id = unit_word::decode(parts.at(2));
    // A driven unit is among those present, so "3/2/RTP0001" is refused, and so is a count of 0.
    if (!numbers || !id || unit_number < 1 || unit_number > unit_count) return false;
    unit = *id;
    return true;
}

QString PanelState::text() const {
    const QString ring_word =
        ring ? QCoreApplication::translate("PanelState", "on") : QCoreApplication::translate("PanelState", "off");
    const QString status = StatusLine::with_unit(StatusLine::text_of(state, address, holder_pid, holder_name), unit,
                                                 unit_number, unit_count);
    //: %1 is the device's status ("Connected to Velmorant RiffTap Pro (20:0)"), %2 the level (0 to 32), %3 on or off.
    return QCoreApplication::translate("PanelState", "%1; mix %2; ring %3").arg(status).arg(mix).arg(ring_word);
}

QString PanelState::json() const {
    // The device's name and an address hold no character JSON escapes.
    const QString device_value = connected() ? QStringLiteral("\"%1\"").arg(device()) : QStringLiteral("null");
    const QString holder_value =
        state == State::busy && holder_pid > 0 && !holder_name.isEmpty()
            ? QStringLiteral("{\"pid\": %1, \"name\": %2}").arg(holder_pid).arg(json_string(holder_name))
            : QStringLiteral("null");
    // The result of json_string goes in without added quotes, while the device and the state's
    // word get theirs from the format strings.
    const QString unit_value = unit_number > 0 ? json_string(unit) : QStringLiteral("null");
    return QStringLiteral(
               "{\"connected\": %1, \"device\": %2, \"unit\": %3, \"mix\": %4, \"ring\": %5, \"state\": "
               "\"%6\", \"holder\": %7}")
        .arg(connected() ? QLatin1String("true") : QLatin1String("false"), device_value, unit_value)
        .arg(mix)
        .arg(ring ? QLatin1String("true") : QLatin1String("false"), state_name(), holder_value);
}
