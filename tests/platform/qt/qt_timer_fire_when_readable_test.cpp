// A repeating Qt timer that a readable descriptor fires early, on the main
// loop, with a pipe standing in for the MIDI system's descriptor.

#include <fcntl.h>
#include <unistd.h>
#include <QtCore/QPointer>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <vector>

#include "platform/qt/host_view.h"
#include "platform/qt/qt_handles.h"
#include "platform/window_services.h"
#include "tests/support/event_wait.h"

using namespace platform;

namespace {

// A host view that takes in what made the pipe ready on each tick, as the
// panel's poll takes in the MIDI system's news.
class DrainingView final : public qt::HostView {
public:
    explicit DrainingView(int fd) : fd_(fd) {}

    void timer_thunk(TimerRef sender) override {
        senders.push_back(sender);
        char byte = 0;
        while (read(fd_, &byte, 1) == 1) {
        }
    }

    std::vector<TimerRef> senders;

private:
    int fd_;
};

}  // namespace

class TimerFireWhenReadableTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(pipe2(fds_, O_NONBLOCK | O_CLOEXEC) == 0);
        view_ = new DrainingView(fds_[0]);
    }
    void cleanup() {
        delete view_;
        close(fds_[0]);
        close(fds_[1]);
    }

    void a_ready_descriptor_fires_the_timer_once_per_readiness() {
        const TimerRef timer = timer_schedule_repeating(3600, qt::view_ref(view_), Action::timer_thunk, nullptr);
        timer_fire_when_readable(timer, fds_[0]);
        QCoreApplication::processEvents();
        QVERIFY(view_->senders.empty());

        QCOMPARE(write(fds_[1], "x", 1), 1);
        QVERIFY(test_support::wait_for_event([&] { return view_->senders.size() == 1u; }));
        QCOMPARE(view_->senders[0], timer);
        QCoreApplication::processEvents();
        QCOMPARE(view_->senders.size(), 1u);  // drained: no second firing
        QVERIFY(qt::timer(timer)->isActive());
        QCOMPARE(qt::timer(timer)->remainingTime() > 3500 * 1000, true);  // the schedule did not move

        QCOMPARE(write(fds_[1], "y", 1), 1);
        QVERIFY(test_support::wait_for_event([&] { return view_->senders.size() == 2u; }));
        timer_invalidate(timer);
    }

    // Early sends are rationed: a burst of readiness past the ration is
    // sent later, each one, and none of them moves the schedule.
    void readiness_past_the_ration_still_fires() {
        const TimerRef timer = timer_schedule_repeating(3600, qt::view_ref(view_), Action::timer_thunk, nullptr);
        timer_fire_when_readable(timer, fds_[0]);
        for (std::size_t fired = 0; fired < 6; ++fired) {
            QCOMPARE(write(fds_[1], "x", 1), 1);
            QVERIFY(test_support::wait_for_event([&] { return view_->senders.size() == fired + 1; }));
        }
        QCoreApplication::processEvents();
        QCOMPARE(view_->senders.size(), 6u);  // drained each time: no extra sends
        QCOMPARE(qt::timer(timer)->remainingTime() > 3500 * 1000, true);
        timer_invalidate(timer);
    }

    void an_invalidated_or_unwatched_timer_is_not_fired() {
        const TimerRef unwatched = timer_schedule_repeating(3600, qt::view_ref(view_), Action::timer_thunk, nullptr);
        timer_fire_when_readable(unwatched, fds_[0]);
        timer_fire_when_readable(unwatched, -1);
        const TimerRef invalidated = timer_schedule_repeating(3600, qt::view_ref(view_), Action::timer_thunk, nullptr);
        timer_fire_when_readable(invalidated, fds_[0]);
        const QPointer<QTimer> alive(qt::timer(invalidated));
        timer_invalidate(invalidated);
        timer_fire_when_readable(nullptr, fds_[0]);

        QCOMPARE(write(fds_[1], "x", 1), 1);
        QTest::qWait(50);
        QVERIFY(view_->senders.empty());
        QVERIFY(alive.isNull());
        timer_invalidate(unwatched);
    }

private:
    int fds_[2] = {-1, -1};
    DrainingView* view_ = nullptr;
};

QTEST_MAIN(TimerFireWhenReadableTest)
#include "qt_timer_fire_when_readable_test.moc"
