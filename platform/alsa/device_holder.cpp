#include "platform/alsa/device_holder.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

constexpr unsigned ports_per_device = 32;  // 256 ports / 8 raw MIDI devices a card
constexpr std::size_t path_size = 512;     // every path below, with its roots

// The folders that stand for /proc and /dev.
struct Roots {
    const char* proc;
    const char* dev;
};

// Writes the formatted path to `path` (path_size bytes); false when it does
// not fit, so that a cut path is never opened.
template <typename... Args>
bool format_path(char* path, const char* format, Args... args) {
    const int length = std::snprintf(path, path_size, format, args...);
    return length > 0 && static_cast<std::size_t>(length) < path_size;
}

// Reads up to `size` - 1 bytes of `path` into `buffer`, NUL-terminated; the
// number read, or -1.
long read_text(const char* path, char* buffer, std::size_t size) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    std::size_t done = 0;
    while (done + 1 < size) {
        const ssize_t got = read(fd, buffer + done, size - 1 - done);
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    close(fd);
    buffer[done] = '\0';
    return static_cast<long>(done);
}

// The pid the kernel's raw MIDI information gives as the owner of output
// `subdevice` ("Output 0" ... "  Owner PID    : 812"), else of any of the
// device's streams; 0 when none is open or the owner is in another pid
// namespace.
std::int32_t owner_in_proc_asound(const Roots& roots, int card, unsigned device, unsigned subdevice) {
    char path[path_size];
    if (!format_path(path, "%s/asound/card%d/midi%u", roots.proc, card, device)) return 0;
    char text[4096];
    if (read_text(path, text, sizeof text) <= 0) return 0;
    char section[24];
    std::snprintf(section, sizeof section, "\nOutput %u\n", subdevice);
    const char* start = std::strstr(text, section);
    for (const char* from : {start, static_cast<const char*>(text)}) {
        if (from == nullptr) continue;
        const char* owner = std::strstr(from, "Owner PID");
        const char* colon = owner == nullptr ? nullptr : std::strchr(owner, ':');
        if (colon == nullptr) continue;
        const long pid = std::strtol(colon + 1, nullptr, 10);
        if (pid > 0 && pid <= INT32_MAX) return static_cast<std::int32_t>(pid);
    }
    return 0;
}

bool is_number(const char* text) {
    if (*text == '\0') return false;
    for (; *text != '\0'; ++text) {
        if (*text < '0' || *text > '9') return false;
    }
    return true;
}

bool holds_node(const Roots& roots, const char* pid, const char* node) {
    char path[path_size];
    if (!format_path(path, "%s/%s/fd", roots.proc, pid)) return false;
    DIR* fds = opendir(path);  // another user's: not readable, not named
    if (fds == nullptr) return false;
    bool holds = false;
    while (const dirent* entry = readdir(fds)) {
        if (!is_number(entry->d_name)) continue;
        char link[path_size];
        char target[path_size];
        if (!format_path(link, "%s/%s", path, entry->d_name)) continue;
        const ssize_t length = readlink(link, target, sizeof target - 1);
        if (length <= 0) continue;
        target[length] = '\0';
        if (std::strcmp(target, node) == 0) {
            holds = true;
            break;
        }
    }
    closedir(fds);
    return holds;
}

// A process other than this one that holds `node` open, or 0.
std::int32_t holder_among_processes(const Roots& roots, int card, unsigned device) {
    char node[path_size];
    if (!format_path(node, "%s/snd/midiC%dD%u", roots.dev, card, device)) return 0;
    DIR* processes = opendir(roots.proc);
    if (processes == nullptr) return 0;
    std::int32_t found = 0;
    const long self = static_cast<long>(getpid());
    while (const dirent* entry = readdir(processes)) {
        if (!is_number(entry->d_name)) continue;
        const long pid = std::strtol(entry->d_name, nullptr, 10);
        if (pid == self || pid <= 0 || pid > INT32_MAX) continue;
        if (holds_node(roots, entry->d_name, node)) {
            found = static_cast<std::int32_t>(pid);
            break;
        }
    }
    closedir(processes);
    return found;
}

// The process's real user is ours. Read from its status ("Uid:\t1000\t..."),
// since /proc/PID belongs to root for a process that changed its user.
bool of_this_user(const Roots& roots, std::int32_t pid) {
    char path[path_size];
    if (!format_path(path, "%s/%d/status", roots.proc, static_cast<int>(pid))) return false;
    char text[2048];
    if (read_text(path, text, sizeof text) <= 0) return false;
    const char* uid = std::strstr(text, "\nUid:");
    if (uid == nullptr) return false;
    char* end = nullptr;
    const unsigned long real = std::strtoul(uid + 5, &end, 10);
    return end != uid + 5 && real == static_cast<unsigned long>(getuid());
}

DeviceHolder find_holder(const Roots& roots, int card, unsigned port) {
    DeviceHolder holder;
    if (card < 0) return holder;
    const unsigned device = port / ports_per_device;
    std::int32_t pid = owner_in_proc_asound(roots, card, device, port % ports_per_device);
    if (pid == 0) pid = holder_among_processes(roots, card, device);
    if (pid == 0 || !of_this_user(roots, pid)) return holder;
    char path[path_size];
    if (!format_path(path, "%s/%d/comm", roots.proc, static_cast<int>(pid))) return holder;
    char comm[sizeof holder.name + 1];
    const long length = read_text(path, comm, sizeof comm);
    if (length <= 0) return holder;  // ended meanwhile
    holder.pid = pid;
    for (std::size_t i = 0; i < sizeof holder.name - 1 && comm[i] != '\0' && comm[i] != '\n'; ++i) {
        const auto byte = static_cast<unsigned char>(comm[i]);
        holder.name[i] = byte < 0x20 || byte == 0x7f ? '?' : comm[i];
    }
    return holder;
}

}  // namespace

DeviceHolder find_device_holder(int card, unsigned port) { return find_holder({"/proc", "/dev"}, card, port); }

DeviceHolder find_device_holder_under(const char* proc, const char* dev, int card, unsigned port) {
    return find_holder({proc, dev}, card, port);
}
