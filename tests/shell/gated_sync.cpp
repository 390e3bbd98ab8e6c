// Preloaded (LD_PRELOAD) into the panel by one_writer.sh, to hold a save at
// a chosen moment:
//   RIFFTAP_SYNC_GATE=PATH   fsync and fdatasync first create PATH.waiting,
//                            then wait while PATH exists: the save stands
//                            still, with its locks held, until the test
//                            removes PATH
//   RIFFTAP_KILL_AT_RENAME=1 a rename onto a file whose name ends in ".conf"
//                            kills the process (SIGKILL) instead: a save
//                            killed between linking its new file and
//                            renaming it into place
// Without them every call goes straight to the C library's.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

template <class Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

void wait_at_gate() {
    const char* gate = std::getenv("RIFFTAP_SYNC_GATE");
    if (gate == nullptr || *gate == '\0') return;
    const std::string waiting = std::string(gate) + ".waiting";
    const int marker = ::open(waiting.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (marker >= 0) ::close(marker);
    const timespec pause = {0, 5L * 1000 * 1000};  // 5 ms
    while (::access(gate, F_OK) == 0) ::nanosleep(&pause, nullptr);
}

void kill_at_settings(const char* to) {
    const char* kill = std::getenv("RIFFTAP_KILL_AT_RENAME");
    if (kill == nullptr || *kill == '\0' || to == nullptr) return;
    const std::size_t length = std::strlen(to);
    if (length >= 5 && std::strcmp(to + length - 5, ".conf") == 0) ::raise(SIGKILL);
}

}  // namespace

extern "C" {

int fsync(int fd) {
    wait_at_gate();
    return next<int (*)(int)>("fsync")(fd);
}

int fdatasync(int fd) {
    wait_at_gate();
    return next<int (*)(int)>("fdatasync")(fd);
}

int rename(const char* from, const char* to) {
    kill_at_settings(to);
    return next<int (*)(const char*, const char*)>("rename")(from, to);
}

int renameat(int from_folder, const char* from, int to_folder, const char* to) {
    kill_at_settings(to);
    return next<int (*)(int, const char*, int, const char*)>("renameat")(from_folder, from, to_folder, to);
}

int renameat2(int from_folder, const char* from, int to_folder, const char* to, unsigned flags) {
    kill_at_settings(to);
    return next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2")(from_folder, from, to_folder, to,
                                                                                    flags);
}
}
