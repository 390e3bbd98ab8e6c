// A library for LD_PRELOAD that makes each fdatasync and fsync take
// RIFFTAP_SYNC_DELAY_MS milliseconds longer (none when unset), as a slow disk
// would, and appends a line "saved" to the file RIFFTAP_SAVES_LOG for each
// rename onto a file named rifftap-panel.conf: one line per save of the
// settings.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

void delay() {
    const char* text = std::getenv("RIFFTAP_SYNC_DELAY_MS");
    const long ms = text == nullptr ? 0 : std::strtol(text, nullptr, 10);
    if (ms <= 0) return;
    timespec pause = {ms / 1000, (ms % 1000) * 1000000L};
    while (::nanosleep(&pause, &pause) != 0) {
    }
}

void count_save(const char* to) {
    const char* log = std::getenv("RIFFTAP_SAVES_LOG");
    constexpr char name[] = "/rifftap-panel.conf";
    constexpr std::size_t name_length = sizeof name - 1;
    const std::size_t length = std::strlen(to);
    if (log == nullptr || length < name_length || std::strcmp(to + length - name_length, name) != 0) return;
    const int fd = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    // A short write leaves the count short by one, which the test says.
    [[maybe_unused]] const ssize_t written = ::write(fd, "saved\n", 6);
    ::close(fd);
}

template <class Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int fdatasync(int fd) {
    static const auto original = next<int (*)(int)>("fdatasync");
    delay();
    return original(fd);
}

int fsync(int fd) {
    static const auto original = next<int (*)(int)>("fsync");
    delay();
    return original(fd);
}

int rename(const char* from, const char* to) noexcept {
    static const auto original = next<int (*)(const char*, const char*)>("rename");
    const int result = original(from, to);
    if (result == 0) count_save(to);
    return result;
}

int renameat(int from_dir, const char* from, int to_dir, const char* to) noexcept {
    static const auto original = next<int (*)(int, const char*, int, const char*)>("renameat");
    const int result = original(from_dir, from, to_dir, to);
    if (result == 0) count_save(to);
    return result;
}

int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned int flags) noexcept {
    static const auto original = next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    const int result = original(from_dir, from, to_dir, to, flags);
    if (result == 0) count_save(to);
    return result;
}
}
