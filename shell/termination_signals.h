#pragma once

#include <QtCore/QObject>
#include <QtCore/QSocketNotifier>

#include <functional>
#include <memory>

// Turns SIGINT and SIGTERM into a call on the main loop, so that a panel
// stopped from a terminal or by the desktop session ends as if its window had
// been closed. The handler only writes a byte to a socket pair (nothing else
// is safe inside a signal handler); the main loop reads it and calls
// `on_signal`. One instance at a time; while it lives it owns both signals'
// dispositions, and it restores the defaults when it ends.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(std::function<void()> on_signal, QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Whether the signals are caught: false when the socket pair could not be
    // made, in which case the signals keep their default action.
    bool active() const { return notifier_ != nullptr; }

private:
    void drain();

    std::function<void()> on_signal_;
    std::unique_ptr<QSocketNotifier> notifier_;
};
