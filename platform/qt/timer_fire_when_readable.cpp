// timer_fire_when_readable: a QSocketNotifier, a child of the timer, so that it
// goes with it. Early fires are rationed (kEarlyFires in any kEarlyWindow):
// a plug's few announcements fire at once, while a storm of them fires the
// timer some 40 times a second instead of at each one, so that what a tick
// costs per destination does not grow with the storm. A readiness past the
// ration waits with the notifier off until the window ends, then fires: none
// is lost.

#include <QtCore/QElapsedTimer>
#include <QtCore/QSocketNotifier>
#include <QtCore/QTimer>

#include <array>
#include <cstdint>

#include "platform/qt/qt_handles.h"
#include "platform/qt/repeating_timer.h"
#include "platform/window_services.h"

namespace platform {
namespace {

constexpr std::size_t kEarlyFires = 2;
constexpr std::int64_t kEarlyWindowMs = 50;

// The notifier with the times of its latest early fires.
class RationedNotifier final : public QSocketNotifier {
public:
    RationedNotifier(int descriptor, qt::RepeatingTimer* timer)
        : QSocketNotifier(static_cast<qintptr>(descriptor), QSocketNotifier::Read, timer) {
        clock_.start();
        fired_.fill(-kEarlyWindowMs);
        reopen_.setSingleShot(true);
        QObject::connect(&reopen_, &QTimer::timeout, this, [this] { setEnabled(true); });
        // An invalidated timer is stopped at once but deleted later: it sends nothing meanwhile.
        QObject::connect(this, &QSocketNotifier::activated, timer, [this, timer] {
            const std::int64_t now = clock_.elapsed();
            std::int64_t& oldest = fired_[next_];
            if (now - oldest < kEarlyWindowMs) {
                setEnabled(false);
                reopen_.start(static_cast<int>(kEarlyWindowMs - (now - oldest)));
                return;
            }
            oldest = now;
            next_ = (next_ + 1) % fired_.size();
            if (timer->isActive()) timer->fire();
        });
    }

private:
    QElapsedTimer clock_;
    std::array<std::int64_t, kEarlyFires> fired_{};  // ms on clock_, oldest at next_
    std::size_t next_ = 0;
    QTimer reopen_;
};

}  // namespace

void timer_fire_when_readable(TimerRef timer, int descriptor) {
    if (timer == nullptr) return;
    auto* repeating = static_cast<qt::RepeatingTimer*>(qt::timer(timer));
    delete repeating->findChild<QSocketNotifier*>(QString(), Qt::FindDirectChildrenOnly);
    if (descriptor < 0) return;
    new RationedNotifier(descriptor, repeating);
}

}  // namespace platform
