/*
 * Sets up a repeating QTimer from a length in seconds and routes each timeout through fire(), so a
 * tick and a direct call take the same path.
 */
#include "platform/qt/repeating_timer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::qt {
namespace {

// 0.0166 s is 16.6 ms and becomes 17. The cap is applied before the conversion because a larger
// double would not fit an int.
int interval_ms(double seconds) {
    const double ms = seconds * 1000.0;
    if (!(ms >= 1.0)) return 1;  // also NaN
    return static_cast<int>(std::lround(std::min(ms, static_cast<double>(std::numeric_limits<int>::max()))));
}

}  // namespace

RepeatingTimer::RepeatingTimer(double seconds, HostView* target, Action action, void* user_info)
    : target_(target), action_(action), user_info_(user_info) {
    setSingleShot(false);
    setInterval(interval_ms(seconds));
    connect(this, &QTimer::timeout, this, &RepeatingTimer::fire);
}

void RepeatingTimer::fire() { send_action(target_, action_, this); }

}  // namespace platform::qt
