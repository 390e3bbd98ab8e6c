/*
 * Keeps at most one platform timer running, aimed at this object.
 */
#include "framework/timer.h"

// The platform timer carries this object's raw address, so it must end first.
Timer::~Timer() { stop(); }

void Timer::start(const HostLink& owner, double seconds) {
    stop();
    timer = platform::timer_schedule_repeating(seconds, owner.host, platform::Action::timer_thunk,
                                               static_cast<void*>(this));
}

void Timer::stop() {
    ticks = 0;
    if (timer != nullptr) {
        platform::timer_invalidate(timer);
        timer = nullptr;
    }
}
