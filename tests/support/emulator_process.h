#pragma once

#include <sys/types.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

// For a child that should answer at once, however busy the host: milliseconds.
inline constexpr int kPatienceMs = 60000;

// Reads lines from a child's pipe, waiting at most kPatienceMs for each.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    LineReader(LineReader&&) = delete;
    LineReader& operator=(LineReader&&) = delete;

    // The next line without its line break, "(nothing printed)" after
    // kPatienceMs without one, or "(end of output)".
    std::string next();

private:
    int fd_;
    std::string buffer_;
};

// rifftap-emulator as a child process ($RIFFTAP_EMULATOR, or the one on
// PATH), started with `options`; the test fails when it does not register
// its port.
class EmulatorProcess {
public:
    explicit EmulatorProcess(std::vector<std::string> options = {});
    ~EmulatorProcess() { stop(); }
    EmulatorProcess(const EmulatorProcess&) = delete;
    EmulatorProcess& operator=(const EmulatorProcess&) = delete;
    EmulatorProcess(EmulatorProcess&&) = delete;
    EmulatorProcess& operator=(EmulatorProcess&&) = delete;

    // Its port, client << 8 | port, or -1.
    int address() const { return address_; }
    std::string next_line() { return stdout_->next(); }
    std::string next_error_line() { return stderr_->next(); }

    // The address of its next "rifftap-emulator: "NAME" at CLIENT:PORT" line
    // (one each time its port exists), or -1 when the next line is another.
    int next_ready_address();

    void signal(int number) const;

    // Its exit status after `signal` (0 only sends nothing and waits), or -1.
    int stop(int signal = SIGTERM);

private:
    pid_t pid_ = -1;
    int address_ = -1;
    std::unique_ptr<LineReader> stdout_;
    std::unique_ptr<LineReader> stderr_;
};

}  // namespace test_support
