#include "shell/app/termination_signals.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <utility>

namespace {

// [0] is read by the main loop, [1] written by the handler; -1 when closed.
int g_sockets[2] = {-1, -1};
// Whether a TerminationSignals reads [0], and how many signals came while
// none did.
volatile std::sig_atomic_t g_attended = 0;
volatile std::sig_atomic_t g_unattended = 0;
// The last signal caught, 0 before any.
volatile std::sig_atomic_t g_last_signal = 0;

extern "C" void on_termination_signal(int signal) {
    g_last_signal = signal;
    if (g_attended == 0) {
        g_unattended = g_unattended + 1;
        if (g_unattended > 1) ::_exit(128 + signal);
    }
    const int saved_errno = errno;
    const char byte = 1;
    // A full socket already holds a wake-up, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(g_sockets[1], &byte, 1);
    errno = saved_errno;
}

void set_handler(void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

}  // namespace

QString TerminationSignals::catch_from_now() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    if (g_sockets[0] != -1) return {};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_sockets) != 0) {
        const int error = errno;
        g_sockets[0] = g_sockets[1] = -1;
        return tr("cannot catch SIGINT, SIGTERM and SIGHUP (%1): they end the panel at once, without saving "
                  "its settings")
            .arg(qt_error_string(error));
    }
    set_handler(on_termination_signal);
    return {};
}

void TerminationSignals::end_at_first_signal() {
    if (g_attended != 0) return;
    set_handler(SIG_DFL);
    if (g_unattended != 0 && g_last_signal != 0) std::raise(g_last_signal);
}

TerminationSignals::TerminationSignals(std::function<void()> on_signal, QObject* parent)
    : QObject(parent), on_signal_(std::move(on_signal)) {
    if (g_attended != 0) return;  // another instance holds the signals
    if (!catch_from_now().isEmpty()) return;
    // A signal caught before now is already in the socket: the notifier
    // fires for it on the loop's first pass.
    notifier_ = std::make_unique<QSocketNotifier>(g_sockets[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TerminationSignals::drain);
    g_attended = 1;
}

TerminationSignals::~TerminationSignals() {
    if (notifier_ == nullptr) return;
    set_handler(SIG_DFL);
    notifier_.reset();
    ::close(g_sockets[0]);
    ::close(g_sockets[1]);
    g_sockets[0] = g_sockets[1] = -1;
    g_attended = 0;
    g_unattended = 0;
}

void TerminationSignals::drain() {
    char bytes[64];
    while (::read(g_sockets[0], bytes, sizeof bytes) > 0) {
    }
    if (on_signal_) on_signal_();
}
