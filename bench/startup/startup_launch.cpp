// Starts a program the way measure_startup.sh times it: prints the
// CLOCK_MONOTONIC time in nanoseconds on the first line of START_FILE, then
// replaces itself with the program (same process, same PID), so the figure is
// the moment just before execve: loading the program's libraries counts.
//
// usage: startup_launch START_FILE PROGRAM [ARGS...]

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: startup_launch START_FILE PROGRAM [ARGS...]\n", stderr);
        return 2;
    }
    std::FILE* file = std::fopen(argv[1], "w");
    if (file == nullptr) {
        std::fprintf(stderr, "startup_launch: cannot write %s: %s\n", argv[1], std::strerror(errno));
        return 2;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(file, "%lld\n", static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec);
    std::fclose(file);
    execvp(argv[2], argv + 2);
    std::fprintf(stderr, "startup_launch: cannot start %s: %s\n", argv[2], std::strerror(errno));
    return 127;
}
