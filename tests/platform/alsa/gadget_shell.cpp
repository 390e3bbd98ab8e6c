/*
 * Drives a shell that lives as long as its object, through two pipes: commands go to its standard
 * input, and its output comes back line by line. Every method goes through run(), which has the
 * shell echo a marked status line after the command and reads up to that line. The constructor
 * sources the libraries, and the destructor unplugs the units before it lets the shell end.
 */
#include "tests/platform/alsa/gadget_shell.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

extern char** environ;

namespace {

// Ends a command's output in run(), so no command may print a line that begins with this.
constexpr const char* kStatusMark = "gadget-shell status ";

// The guest's copies of the end-to-end libraries (tests/vm/run_vm.sh), in a
// folder of the shell's own; fail() ends the shell, which the test reads as
// the end of its output.
constexpr const char* kPrelude =
    "work=$(mktemp -d) || exit 1\n"
    ". /tests/lib/panel_lib.sh\n"
    ". /tests/lib/gadget_lib.sh\n";

}  // namespace

GadgetShell::GadgetShell() {
    // A shell that ended reads as the end of its output, not as SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) {
        ADD_FAILURE() << "no pipes for the gadget shell";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // Runs after the two dup2 actions. A child that kept in[1] would hold its own input open and
    // never see it end.
    for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    char shell[] = "sh";
    char* argv[] = {shell, nullptr};
    // A failed spawn may leave pid_ unspecified; -1 is what the destructor tests.
    if (posix_spawnp(&pid_, shell, &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // With out[1] still open here, the end of the shell's output would never show.
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    output_ = std::make_unique<test_support::LineReader>(out[0]);
    if (pid_ < 0 || !run(kPrelude)) ADD_FAILURE() << "the gadget shell did not start: " << printed_;
}

GadgetShell::~GadgetShell() {
    if (pid_ < 0) return;
    if (!run("gadget_unplug_all && gadget_controllers 1")) ADD_FAILURE() << "the units did not unplug: " << printed_;
    // The end of its input makes the shell exit, so this has to come before waitpid, which would
    // otherwise wait forever.
    close(input_);
    int status = 0;
    waitpid(pid_, &status, 0);
}

bool GadgetShell::run(const std::string& command) {
    printed_.clear();
    const std::string text = command + "\necho \"" + kStatusMark + "$?\"\n";
    if (write(input_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return false;
    for (;;) {
        const std::string line = output_->next();
        // The whole line is compared: "status 0" passes, "status 10" does not.
        if (line.rfind(kStatusMark, 0) == 0) return line == std::string(kStatusMark) + "0";
        printed_ += line + "\n";
        // The reader's own texts for a shell that ended or stayed silent; added to printed_ first,
        // so the failure message shows which.
        if (line == "(end of output)" || line == "(nothing printed)") return false;
    }
}

int GadgetShell::plug(int unit, const std::string& serial) {
    const std::string u = std::to_string(unit);
    // The quotes keep an empty serial as an argument; a serial must not hold a single quote
    // itself. Unit 1 ends with "client $gadget_client_1", expanded by the shell.
    if (!run("gadget_unit_plug " + u + " unit" + u + " '" + serial + "' && echo \"client $gadget_client_" + u + "\"")) {
        ADD_FAILURE() << "unit " << unit << " did not plug in: " << printed_;
        return -1;
    }
    int client = -1;
    // Matches only at the start of the output, so the plug must print nothing before this line.
    if (std::sscanf(printed_.c_str(), "client %d", &client) != 1) ADD_FAILURE() << "no client: " << printed_;
    return client;
}

bool GadgetShell::unplug(int unit) {
    const bool done = run("gadget_unit_unplug " + std::to_string(unit));
    if (!done) ADD_FAILURE() << "unit " << unit << " did not unplug: " << printed_;
    return done;
}

bool GadgetShell::unplug_all() {
    // $patience_ms is expanded by the shell, not here.
    const bool done = run("gadget_unplug_all && wait_for /proc/asound/cards 'no soundcards' $patience_ms");
    if (!done) ADD_FAILURE() << "sound cards are left after every unit was unplugged: " << printed_;
    return done;
}
