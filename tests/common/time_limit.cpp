// Runs a test under its time limit: ctest runs every test through this program, so that
// each limit is given for an idle machine and grows with the load measured while the test
// runs (test::IdleTime, the measure of the GUI tests' per-test limit), and with nothing else.
// Past its limit the test gets SIGTERM, and SIGKILL 10 s later if it still runs; a SIGTERM,
// SIGINT or SIGHUP of this program is passed on the same way. The test gets SIGKILL when
// this program dies (ctest's own TIMEOUT, a backstop past the most this one allows).
//   test_time_limit SECONDS COMMAND [ARG...]
// Exits with the test's status (128 + the signal that ended it), 124 when its time ran out.
#include "common/slowness.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

constexpr auto GRACE = std::chrono::seconds(10);

volatile sig_atomic_t g_stop_signal = 0;
void note_stop(int signal) { g_stop_signal = signal; }

int exit_status(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

}  // namespace

int main(int argc, char** argv) {
    const double limit = argc >= 3 ? std::atof(argv[1]) : 0;
    if (limit <= 0) {
        std::fprintf(stderr, "usage: %s SECONDS COMMAND [ARG...]\n", argv[0]);
        return 2;
    }
    struct sigaction stop {};
    stop.sa_handler = &note_stop;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &stop, nullptr);
    const pid_t keeper = getpid();
    const pid_t test = fork();
    if (test < 0) {
        std::perror("fork");
        return 2;
    }
    if (test == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != keeper) _exit(137);   // the keeper died before the line above
        execvp(argv[2], argv + 2);
        std::perror(argv[2]);
        _exit(127);
    }
    test::IdleTime time;
    bool ran_out = false, stopping = false;
    std::chrono::steady_clock::time_point stopped_at;
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(test, &status, WNOHANG);
        if (ended == test) break;
        if (ended < 0 && errno != EINTR) {
            std::perror("waitpid");
            return 2;
        }
        if (!stopping && (g_stop_signal || time.seconds() >= limit)) {
            ran_out = !g_stop_signal;
            if (ran_out)
                std::fprintf(stderr, "\nThe test ran past its limit of %g s on an idle machine (%.0f s here): stopped\n",
                             limit, time.wall_seconds());
            kill(test, SIGTERM);
            stopping = true;
            stopped_at = std::chrono::steady_clock::now();
        } else if (stopping && std::chrono::steady_clock::now() - stopped_at > GRACE) {
            kill(test, SIGKILL);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (ran_out) return 124;
    if (g_stop_signal) return 128 + g_stop_signal;
    return exit_status(status);
}
