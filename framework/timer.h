#pragma once

#include <cstdint>

#include "framework/callback.h"
#include "framework/dialog_window.h"
#include "platform/window_services.h"

// A repeating platform timer that fires this Trigger on the main thread with
// the number of ticks since the last start: 1, 2, 3 and so on. Install the
// functor before `start`. Once stopped or destroyed, no tick follows.
class Timer : public Trigger {
public:
    Timer() = default;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    // Stops, then the functor is deleted.
    ~Timer() override;

    // Stops, then schedules a repeating timer every `seconds` (seconds) aimed
    // at the timer thunk of `owner.host`; the count starts again from 0.
    void start(const HostLink& owner, double seconds);
    // Sets the tick count to 0 and invalidates the platform timer if one runs.
    void stop();
    // One tick of the platform timer (its thunk calls this): adds 1 to the
    // count, then fires with the new count.
    void tick();

    // The scheduled platform timer, or none while stopped; not retained.
    platform::TimerRef timer() const { return timer_; }
    // Ticks since the last start or stop.
    std::int32_t ticks() const { return ticks_; }

private:
    platform::TimerRef timer_ = nullptr;
    std::int32_t ticks_ = 0;
};
