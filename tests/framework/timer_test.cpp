/*
 * Follows a Timer through start, ticks, restart, stop and destruction against a simulated clock.
 * Starting schedules a repeating platform timer whose target is the dialog's host and whose user
 * info is the Timer itself, so timer_thunk can find it and make it tick. The clock moves only when
 * a test advances it, and advance_clock returns the number of firings, which makes the tick counts
 * exact.
 */
#include "framework/timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/memory/memory_window.h"
#include "tests/support/thunk_host.h"

namespace {

using platform::ViewRef;

struct TickLog {
    void take(int ticks) { values.push_back(ticks); }
    std::vector<int> values;
};

class DeletionCountingFunctor : public MemberFunctor<TickLog> {
public:
    DeletionCountingFunctor(TickLog& log, int& deleted)
        : MemberFunctor<TickLog>(&log, &TickLog::take), deleted_(deleted) {}
    ~DeletionCountingFunctor() override { ++deleted_; }
    DeletionCountingFunctor(const DeletionCountingFunctor&) = delete;
    DeletionCountingFunctor& operator=(const DeletionCountingFunctor&) = delete;

private:
    int& deleted_;
};

class TimerTest : public testing::Test {
protected:
    void SetUp() override {
        // Clears timers left by earlier tests, since the simulated clock and its timer list are
        // shared.
        memory::window_reset();
        host = test_support::make_thunk_host();
        dialog.host = host;
    }

    ViewRef host = nullptr;
    test_support::HostedDialog dialog;
    // As a fixture member the log outlives the Timer local to a test body, whose functor points at
    // it.
    TickLog log;
};

TEST_F(TimerTest, StartSchedulesARepeatingTimerAimedAtTheHostsTimerThunk) {
    Timer timer;
    timer.start(dialog, 0.5);
    ASSERT_NE(timer.timer(), nullptr);
    EXPECT_EQ(timer.timer(), memory::last_scheduled_timer());
    EXPECT_DOUBLE_EQ(memory::timer_interval(timer.timer()), 0.5);
    EXPECT_EQ(memory::timer_target(timer.timer()), host);
    EXPECT_EQ(memory::timer_action(timer.timer()), platform::Action::timer_thunk);
    EXPECT_EQ(platform::timer_user_info(timer.timer()), static_cast<void*>(&timer));
}

TEST_F(TimerTest, TicksCountFromOneAfterEachStart) {
    Timer timer;
    timer.set_functor(std::make_unique<MemberFunctor<TickLog>>(&log, &TickLog::take));
    timer.start(dialog, 0.5);
    // 1.5 units at an interval of 0.5 give three firings, with ticks 1, 2 and 3.
    EXPECT_EQ(memory::advance_clock(1.5), 3);
    const platform::TimerRef first = timer.timer();
    // Starting while already running first invalidates the old platform timer. If both stayed
    // alive, the advance by 1.0 below would fire four times instead of two.
    timer.start(dialog, 0.5);
    EXPECT_FALSE(memory::timer_is_valid(first));
    EXPECT_EQ(memory::live_timer_count(), 1);
    EXPECT_EQ(memory::advance_clock(1.0), 2);
    // The count begins again at 1 after the restart, and the functor set before the first start is
    // kept.
    EXPECT_EQ(log.values, (std::vector<int>{1, 2, 3, 1, 2}));
}

TEST_F(TimerTest, StopOnAStoppedTimerOnlyResetsTicks) {
    Timer timer;
    // Ticks are driven by hand here, without any start, so there is a count to reset but no
    // platform timer to invalidate.
    timer.tick();
    timer.tick();
    ASSERT_EQ(timer.ticks(), 2);
    timer.stop();
    EXPECT_EQ(timer.ticks(), 0);
    EXPECT_EQ(timer.timer(), nullptr);
    EXPECT_EQ(memory::timers_scheduled(), 0);
}

TEST_F(TimerTest, StoppingARunningTimerInvalidatesItAndNoTickFollows) {
    Timer timer;
    timer.set_functor(std::make_unique<MemberFunctor<TickLog>>(&log, &TickLog::take));
    timer.start(dialog, 0.5);
    memory::advance_clock(1.0);
    // Kept because stop() sets the Timer's own reference to null, while the validity check below
    // needs the old one.
    const platform::TimerRef scheduled = timer.timer();
    timer.stop();
    EXPECT_EQ(timer.timer(), nullptr);
    EXPECT_EQ(timer.ticks(), 0);
    EXPECT_FALSE(memory::timer_is_valid(scheduled));
    EXPECT_EQ(memory::advance_clock(5.0), 0);
    EXPECT_EQ(log.values, (std::vector<int>{1, 2}));
}

TEST_F(TimerTest, DestroyingARunningTimerInvalidatesItAndDeletesItsFunctor) {
    // Declared outside the inner block, because the functor's destructor increments it when the
    // Timer is destroyed at the end of that block.
    int deleted = 0;
    platform::TimerRef scheduled = nullptr;
    {
        Timer timer;
        timer.set_functor(std::make_unique<DeletionCountingFunctor>(log, deleted));
        timer.start(dialog, 0.5);
        scheduled = timer.timer();
    }
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(memory::timer_is_valid(scheduled));
    // A platform timer still alive here would carry the address of a destroyed Timer as its user
    // info, so it must be invalidated by the destructor.
    EXPECT_EQ(memory::advance_clock(5.0), 0);
    EXPECT_TRUE(log.values.empty());
}

}  // namespace
