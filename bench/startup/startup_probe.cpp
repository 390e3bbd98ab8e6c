// Preloaded (LD_PRELOAD) into a Qt program by measure_startup.sh, the same way
// into the panel and into the bare program, so that neither carries code of
// its own for the measurement. When RIFFTAP_PROBE_FILE names a file, it
// writes there, as CLOCK_MONOTONIC nanoseconds:
//   first_iteration <ns>   when the event loop first runs (a zero-time
//                          single-shot timer queued as the application is made)
//   first_idle <ns>        when the loop is first about to wait for events:
//                          everything queued at start, the window's first
//                          expose and paint included, has been handled
// and the CPU time the process (all its threads) had used by the first
// iteration, CLOCK_PROCESS_CPUTIME_ID nanoseconds:
//   first_iteration_cpu <ns>
// Without RIFFTAP_PROBE_FILE it does nothing.

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QCoreApplication>
#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

long long clock_ns(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

long long g_first_iteration = 0;
long long g_first_iteration_cpu = 0;
QMetaObject::Connection g_idle_connection;

void write_figures(long long first_idle) {
    const char* path = std::getenv("RIFFTAP_PROBE_FILE");
    if (path == nullptr) return;
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr) return;
    std::fprintf(file, "first_iteration %lld\nfirst_idle %lld\nfirst_iteration_cpu %lld\n", g_first_iteration,
                 first_idle, g_first_iteration_cpu);
    std::fclose(file);
}

void on_about_to_block() {
    if (g_first_iteration == 0) return;  // a wait before the loop runs (none expected)
    QObject::disconnect(g_idle_connection);
    write_figures(clock_ns(CLOCK_MONOTONIC));
}

void install_probe() {
    if (std::getenv("RIFFTAP_PROBE_FILE") == nullptr) return;
    QTimer::singleShot(0, [] {
        g_first_iteration = clock_ns(CLOCK_MONOTONIC);
        g_first_iteration_cpu = clock_ns(CLOCK_PROCESS_CPUTIME_ID);
    });
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        g_idle_connection = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &on_about_to_block);
    }
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(install_probe)
