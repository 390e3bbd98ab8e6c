#pragma once

#include <QtCore/QMetaMethod>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include "platform/window_services.h"

namespace platform::qt {

// A QTimer on the main loop that sends its action to its target, itself as
// sender, every interval until stopped. Its precision is the event loop's
// (Qt::CoarseTimer: within 5% of the interval); a tick the loop could not run
// in time is not repeated. Nothing is sent once the target is gone.
class RepeatingTimer final : public QTimer {
public:
    // `seconds` is rounded to whole milliseconds, at least 1.
    RepeatingTimer(double seconds, QObject* target, Action action, void* user_info);

    void* user_info() const { return user_info_; }
    // Sends the action now, as a tick does.
    void fire();

private:
    QPointer<QObject> target_;
    QMetaMethod method_;
    void* user_info_;
};

}  // namespace platform::qt
