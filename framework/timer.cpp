/*
 * Counts a repeating platform timer's ticks and passes each count to the functor.
 */
#include "framework/timer.h"

Timer::~Timer() { stop(); }

void Timer::start(const HostLink& owner, double seconds) {
    // Without this, an earlier platform timer would keep ticking into the same count.
    stop();
    timer_ = platform::timer_schedule_repeating(seconds, owner.host, platform::Action::timer_thunk,
                                                static_cast<void*>(this));
}

void Timer::stop() {
    ticks_ = 0;
    if (timer_ != nullptr) {
        platform::timer_invalidate(timer_);
        timer_ = nullptr;
    }
}

void Timer::tick() {
    ticks_ += 1;
    fire(ticks_);
}
