#pragma once

#include <QtCore/QObject>
#include <QtCore/QSocketNotifier>
#include <QtCore/QString>

#include <functional>
#include <memory>

// Turns SIGINT, SIGTERM and SIGHUP into a call on the main loop, so that a
// panel stopped from a terminal, by the desktop session or by its terminal
// closing ends as if its window had been closed. SIGPIPE is ignored, so that
// writing to a closed stderr fails instead of killing the panel, and SIGXFSZ,
// so that a write past the file size limit (ulimit -f) fails with EFBIG and
// the save says so instead of the process dying.
//
// catch_from_now() takes the signals first thing in main, before anything
// can block; a signal that comes before the window exists waits for it. The
// handler only writes a byte to a socket pair (nothing else is safe inside a
// signal handler); the main loop of a TerminationSignals reads it and calls
// `on_signal`. A second signal while no TerminationSignals exists ends the
// process at once (exit status 128 + the signal), so a start-up that hangs
// can still be stopped.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    // Catches the signals from now on. Answers empty, or, when the socket
    // pair could not be made (out of descriptors), a sentence for the user
    // that says so: the signals then keep their default actions, which end
    // the panel at once, without the close that saves its settings (SIGPIPE
    // is ignored either way). Idempotent.
    static QString catch_from_now();

    // Catches the signals too, if catch_from_now() has not. One instance at a
    // time; while it lives it owns the dispositions, and it restores the
    // defaults of SIGINT, SIGTERM and SIGHUP when it ends.
    explicit TerminationSignals(std::function<void()> on_signal, QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Whether the signals are caught: false when the socket pair could not be
    // made, or another instance holds them.
    bool active() const { return notifier_ != nullptr; }

    // For a process with nothing to close (the command line): from now on
    // SIGINT, SIGTERM and SIGHUP take their default actions, which end it at
    // once, and one caught since catch_from_now() ends it now. Not while an
    // instance exists.
    static void end_at_first_signal();

private:
    void drain();

    std::function<void()> on_signal_;
    std::unique_ptr<QSocketNotifier> notifier_;
};
