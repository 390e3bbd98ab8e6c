#pragma once

#include <QtCore/QCoreApplication>
#include <QtTest/QTest>

namespace test_support {

// How long a Qt test waits for an event (a timer's firing, a window closing)
// before it fails, in milliseconds: far longer than any machine with every
// core busy takes, so only an event that never comes reaches it.
inline constexpr int kEventWaitMs = 60000;

// Runs the event loop until `condition()` is true; false when kEventWaitMs
// passed first. Qt's QTRY_ macros do the same with a 5 s limit (and, in Qt
// 6.8, a narrowing conversion that -Wconversion reports at each use).
template <typename Condition>
bool wait_for_event(Condition condition) {
    return QTest::qWaitFor(condition, kEventWaitMs);
}

}  // namespace test_support
