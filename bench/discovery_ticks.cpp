// The panel's poll while the device is missing, as the panel runs it: its
// window loaded from the interface file with the panel's classes (on Qt's
// offscreen platform in the VM), its dialog on the ALSA sequencer, every
// tick sent by the panel's own timer through Qt's event loop. The window
// opens among DESTINATIONS writable ports of other clients (10 per client up
// to 500, spread over 50 clients beyond); once the first tick has taken in
// what opening announced, the loop runs on for TICKS ticks of the poll.
// Prints "T ticks, A announcements: C us CPU per tick": the process's CPU
// time over those ticks, less the harness's own, over T.
//
// usage: discovery_ticks DESTINATIONS TICKS [announce] [alone] [syscalls]
//   announce  every 50 ms a timer on the same loop has an outsider's writable
//             port start and end (two announcements), TICKS times; each wakes
//             the poll early through the announcement descriptor (the panel
//             rations early wakes to two in any 50 ms, so none waits), and
//             the poll's own 0.5 s ticks go on between them: T counts both.
//             The outsider's CPU time, measured on the same loop for as many
//             announcements before the window opens, is taken off.
//   alone     the harness only: no window; with announce, its TICKS
//             announcements. Under strace, its system calls are those to
//             take off an announcing run's.
//   syscalls  no measurement of the harness before the window opens, so that
//             strace counts the panel's ticks and the harness's announcements
//             only (discovery_ticks.sh).
#include <alsa/asoundlib.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "device/main_dialog.h"
#include "platform/qt/qt_handles.h"
#include "shell/window/dialog_view.h"
#include "tests/support/panel_window_loader.h"

namespace {

constexpr int kAnnouncementIntervalMs = 50;

double process_cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

snd_seq_t* open_client(const char* name) {
    snd_seq_t* seq = nullptr;
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, 0) < 0) {
        std::fputs("discovery_ticks: no sequencer\n", stderr);
        std::exit(1);
    }
    snd_seq_set_client_name(seq, name);
    return seq;
}

// The other clients' DESTINATIONS writable ports; 10 a client, or more where
// 10 would need more clients than the kernel gives programs (64).
std::vector<snd_seq_t*> make_crowd(int destinations) {
    const int ports_per_client = destinations > 500 ? (destinations + 49) / 50 : 10;
    std::vector<snd_seq_t*> others;
    for (int made = 0; made < destinations;) {
        snd_seq_t* seq = open_client("Other MIDI device");
        for (int port = 0; port < ports_per_client && made < destinations; ++port, ++made) {
            snd_seq_create_simple_port(seq, "port", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                       SND_SEQ_PORT_TYPE_MIDI_GENERIC);
        }
        others.push_back(seq);
    }
    return others;
}

// Runs the loop while the outsider's port comes and goes `count` times, one
// every kAnnouncementIntervalMs, and then once more that long, so that the
// last one's wake is in.
void announce_on_the_loop(snd_seq_t* outsider, int count) {
    QTimer pacing;
    int made = 0;
    QObject::connect(&pacing, &QTimer::timeout, [&] {
        if (made == count) {
            QCoreApplication::exit(0);
            return;
        }
        const int port = snd_seq_create_simple_port(
            outsider, "port", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE, SND_SEQ_PORT_TYPE_MIDI_GENERIC);
        snd_seq_delete_simple_port(outsider, port);
        ++made;
    });
    pacing.start(kAnnouncementIntervalMs);
    QCoreApplication::exec();
}

// Runs the loop until the poll has ticked `count` more times.
void tick_on_the_loop(const MainDialog& dialog, int count) {
    const std::int32_t until = dialog.poll_timer().ticks() + count;
    if (count <= 0) return;
    QTimer* timer = platform::qt::timer(dialog.poll_timer().timer());
    // After the timer's own connection: the tick has run.
    const QMetaObject::Connection watch = QObject::connect(timer, &QTimer::timeout, [&] {
        if (dialog.poll_timer().ticks() >= until) QCoreApplication::exit(0);
    });
    QCoreApplication::exec();
    QObject::disconnect(watch);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: discovery_ticks DESTINATIONS TICKS [announce] [alone] [syscalls]\n", stderr);
        return 2;
    }
    const int destinations = std::atoi(argv[1]);
    const int ticks = std::atoi(argv[2]);
    bool announce = false;
    bool alone = false;
    bool counting_syscalls = false;
    for (int i = 3; i < argc; ++i) {
        announce = announce || std::strcmp(argv[i], "announce") == 0;
        alone = alone || std::strcmp(argv[i], "alone") == 0;
        counting_syscalls = counting_syscalls || std::strcmp(argv[i], "syscalls") == 0;
    }
    QApplication application(argc, argv);
    snd_seq_t* outsider = announce ? open_client("Outsider") : nullptr;
    const std::vector<snd_seq_t*> others = make_crowd(destinations);

    double harness_spent = 0;
    if (outsider != nullptr && (alone || !counting_syscalls)) {
        const double start = process_cpu_seconds();
        announce_on_the_loop(outsider, ticks);
        harness_spent = process_cpu_seconds() - start;
    }
    if (alone) return 0;

    QString error;
    const std::unique_ptr<QWidget> window = test_support::load_panel_window(error);
    auto* view = window == nullptr ? nullptr : window->findChild<DialogView*>();
    auto* dialog = view == nullptr ? nullptr : dynamic_cast<MainDialog*>(view->dialog());
    if (dialog == nullptr) {
        std::fprintf(stderr, "discovery_ticks: no panel: %s\n", qPrintable(error));
        return 1;
    }
    window->show();
    tick_on_the_loop(*dialog, 1);  // takes in what opening announced

    const std::int32_t ticks_before = dialog->poll_timer().ticks();
    const double start = process_cpu_seconds();
    if (outsider != nullptr) {
        announce_on_the_loop(outsider, ticks);
    } else {
        tick_on_the_loop(*dialog, ticks);
    }
    const double spent = process_cpu_seconds() - start - harness_spent;
    const std::int32_t ticked = dialog->poll_timer().ticks() - ticks_before;
    if (dialog->link().destination != 0) std::fputs("discovery_ticks: a device was found\n", stderr);
    if (ticked > 0) {
        std::printf("%d ticks, %d announcements: %.1f us CPU per tick\n", ticked, outsider != nullptr ? ticks : 0,
                    spent / ticked * 1e6);
    }
    return 0;
}
