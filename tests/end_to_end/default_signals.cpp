// default_signals PROGRAM [ARGS...]: runs PROGRAM (in this process) with
// SIGINT and SIGQUIT at their default actions and no signal blocked, as a
// terminal's shell starts a foreground job. The guest's sh has no job
// control, so the programs it starts in the background ignore both.

#include <unistd.h>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: default_signals PROGRAM [ARGS...]\n", stderr);
        return 2;
    }
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGQUIT, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execvp(argv[1], argv + 1);
    std::perror(argv[1]);
    return 127;
}
