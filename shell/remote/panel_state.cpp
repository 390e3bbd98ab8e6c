#include "shell/remote/panel_state.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QList>

#include <array>
#include <utility>

#include "device/control_values.h"
#include "device/device_name.h"
#include "shell/window/status_line.h"

namespace {

using State = DeviceStatus::State;

constexpr std::array<std::pair<State, const char*>, 5> state_words = {{
    {State::none, "none"},
    {State::no_sequencer, "no-sequencer"},
    {State::looking, "looking"},
    {State::connected, "connected"},
    {State::refusing, "refusing"},
}};

}  // namespace

void PanelState::set_values(int core_mix, int core_ring) {
    mix = core_mix;
    ring = core_ring == control_values::ring_on;
}

QString PanelState::device() const {
    if (!connected()) return {};
    const QString name = QString::fromLatin1(device_name);
    return address.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, address);
}

QByteArray PanelState::to_answer() const {
    QByteArray line = saved ? QByteArrayLiteral("ok ") : QByteArrayLiteral("unsaved ");
    for (const auto& [known, word] : state_words) {
        if (known == state) line += word;
    }
    line += ' ' + QByteArray::number(mix) + (ring ? " 1" : " 0");
    if (!address.isEmpty()) line += ' ' + address.toUtf8();
    return line.left(max_answer - 1) + '\n';
}

std::optional<PanelState> PanelState::from_answer(const QByteArray& line) {
    const QList<QByteArray> words = line.trimmed().split(' ');
    if (words.size() < 4 || words.size() > 5) return std::nullopt;
    PanelState state;
    if (words.at(0) != "ok" && words.at(0) != "unsaved") return std::nullopt;
    state.saved = words.at(0) == "ok";
    bool known = false;
    for (const auto& [value, word] : state_words) {
        if (words.at(1) == word) {
            state.state = value;
            known = true;
        }
    }
    bool number = false;
    state.mix = words.at(2).toInt(&number);
    if (!known || !number || !control_values::is_mix(state.mix) || (words.at(3) != "0" && words.at(3) != "1")) {
        return std::nullopt;
    }
    state.ring = words.at(3) == "1";
    if (words.size() == 5) state.address = QString::fromUtf8(words.at(4));
    return state;
}

QString PanelState::text() const {
    const QString ring_word =
        ring ? QCoreApplication::translate("PanelState", "on") : QCoreApplication::translate("PanelState", "off");
    //: %1 is the device's status ("Connected to Velmorant RiffTap Pro (20:0)"), %2 the level (0 to 32), %3 on or off.
    return QCoreApplication::translate("PanelState", "%1; mix %2; ring %3")
        .arg(StatusLine::text_of(state, address))
        .arg(mix)
        .arg(ring_word);
}

QString PanelState::json() const {
    // The device's name and an address hold no character JSON escapes.
    const QString device_value = connected() ? QStringLiteral("\"%1\"").arg(device()) : QStringLiteral("null");
    return QStringLiteral("{\"connected\": %1, \"device\": %2, \"mix\": %3, \"ring\": %4}")
        .arg(connected() ? QLatin1String("true") : QLatin1String("false"), device_value)
        .arg(mix)
        .arg(ring ? QLatin1String("true") : QLatin1String("false"));
}
