// timer_fire_when_readable: a QSocketNotifier, a child of the timer, so that it
// goes with it.

#include <QtCore/QSocketNotifier>

#include "platform/qt/qt_handles.h"
#include "platform/qt/repeating_timer.h"
#include "platform/window_services.h"

namespace platform {

void timer_fire_when_readable(TimerRef timer, int descriptor) {
    if (timer == nullptr) return;
    auto* repeating = static_cast<qt::RepeatingTimer*>(qt::timer(timer));
    delete repeating->findChild<QSocketNotifier*>(QString(), Qt::FindDirectChildrenOnly);
    if (descriptor < 0) return;
    auto* notifier = new QSocketNotifier(static_cast<qintptr>(descriptor), QSocketNotifier::Read, repeating);
    // An invalidated timer is stopped at once but deleted later: it sends nothing meanwhile.
    QObject::connect(notifier, &QSocketNotifier::activated, repeating, [repeating] {
        if (repeating->isActive()) repeating->fire();
    });
}

}  // namespace platform
