#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "tests/support/emulator_process.h"

// The USB units of tests/end_to_end/guest/gadget_lib.sh, driven from a test
// in the VM: one shell with the library sourced, living as long as this
// object, so that the readers of its plugs stay its children. Each call runs
// the library's functions and returns once they have (the library waits
// for the host's side with its own patience); a failure of the library
// fails the test with what it printed. Every unit is unplugged at the end.
class GadgetShell {
public:
    GadgetShell();
    ~GadgetShell();
    GadgetShell(const GadgetShell&) = delete;
    GadgetShell& operator=(const GadgetShell&) = delete;
    GadgetShell(GadgetShell&&) = delete;
    GadgetShell& operator=(GadgetShell&&) = delete;

    // Runs `command` (shell text); true when it ended with status 0.
    bool run(const std::string& command);

    // gadget_unit_plug: unit `unit` (1, 2) plugged with the USB serial
    // number `serial` ("" for none); the host's sequencer client number of
    // the unit, or -1.
    int plug(int unit, const std::string& serial);
    bool unplug(int unit);
    // Unplugs every unit and waits until no sound card is left (none are
    // without gadgets: Midi Through has none), so that the cards of the next
    // plugs are numbered in plug order from 0.
    bool unplug_all();

private:
    pid_t pid_ = -1;
    int input_ = -1;
    std::unique_ptr<test_support::LineReader> output_;
    // What the last command printed besides its status.
    std::string printed_;
};
