/*
 * Starts the emulator as a child with its standard output and standard error on two pipes, each
 * read line by line through a LineReader. The constructor takes the child's first error line as
 * its ready line, so later reads of that stream begin after it. Stopping reaps the child and
 * forgets its pid, so the destructor's own stop does nothing after an explicit one.
 */
#include "tests/support/emulator_process.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

extern char** environ;

namespace test_support {

LineReader::~LineReader() {
    if (fd_ >= 0) close(fd_);
}

std::string LineReader::next() {
    for (;;) {
        // One read may bring several lines or part of one: what follows the line break stays in
        // buffer_ for later calls, and a line already held is returned without polling.
        const std::size_t end = buffer_.find('\n');
        if (end != std::string::npos) {
            std::string line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            return line;
        }
        pollfd ready{fd_, POLLIN, 0};
        if (poll(&ready, 1, kPatienceMs) <= 0) return "(nothing printed)";
        char chunk[256];
        const ssize_t got = read(fd_, chunk, sizeof chunk);
        if (got <= 0) return "(end of output)";
        buffer_.append(chunk, static_cast<std::size_t>(got));
    }
}

EmulatorProcess::EmulatorProcess(std::vector<std::string> options) {
    const char* program = std::getenv("RIFFTAP_EMULATOR");
    std::vector<std::string> args{program != nullptr ? program : "rifftap-emulator"};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    // argv points into the strings of args, so args must stay unchanged until the spawn.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    int out[2];
    int err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    for (int fd : {out[0], out[1], err[0], err[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // If the parent kept these write ends open, its reads would not see the end of output when the
    // child exits.
    close(out[1]);
    close(err[1]);
    stdout_ = std::make_unique<LineReader>(out[0]);
    stderr_ = std::make_unique<LineReader>(err[0]);

    if (pid_ >= 0) address_ = next_ready_address();
    if (address_ < 0) ADD_FAILURE() << "rifftap-emulator did not start";
}

int EmulatorProcess::next_ready_address() {
    const std::string ready = stderr_->next();
    int client = -1;
    int port = -1;
    // Searched from the end, since a name in the line may hold " at " too. " at 128:0" gives 128
    // << 8 | 0 = 32768.
    const std::size_t at = ready.rfind(" at ");
    if (at == std::string::npos || std::sscanf(ready.c_str() + at, " at %d:%d", &client, &port) != 2) {
        ADD_FAILURE() << "not a line of the emulator's port: " << ready;
        return -1;
    }
    return client << 8 | port;
}

void EmulatorProcess::signal(int number) const { kill(pid_, number); }

int EmulatorProcess::stop(int signal) {
    if (pid_ < 0) return -1;
    if (signal != 0) kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    // A child that a signal killed has no exit status and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace test_support
