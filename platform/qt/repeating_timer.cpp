#include "platform/qt/repeating_timer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/qt/qt_actions.h"

namespace platform::qt {
namespace {

int interval_ms(double seconds) {
    const double ms = seconds * 1000.0;
    if (!(ms >= 1.0)) return 1;  // also NaN
    return static_cast<int>(std::lround(std::min(ms, static_cast<double>(std::numeric_limits<int>::max()))));
}

}  // namespace

RepeatingTimer::RepeatingTimer(double seconds, QObject* target, Action action, void* user_info)
    : target_(target), method_(action_method(target, action)), user_info_(user_info) {
    setSingleShot(false);
    setInterval(interval_ms(seconds));
    connect(this, &QTimer::timeout, this, &RepeatingTimer::fire);
}

void RepeatingTimer::fire() { invoke_action(target_, method_, this); }

}  // namespace platform::qt
