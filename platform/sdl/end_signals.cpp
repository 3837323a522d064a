#include "platform/end_signals.h"

#include <SDL.h>

#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace platform {
namespace {

volatile std::sig_atomic_t endSignal = 0;
volatile std::sig_atomic_t boxShowing = 0;

// "/proc/self/task/PID/children" for the main thread, written without stdio,
// which a signal handler must not call.
void childrenListPath(char (&path)[64]) {
    const char head[] = "/proc/self/task/";
    const char tail[] = "/children";
    char digits[16];
    int count = 0;
    for (long pid = getpid(); pid > 0 && count < 16; pid /= 10) digits[count++] = char('0' + pid % 10);
    int at = 0;
    for (const char* c = head; *c; ++c) path[at++] = *c;
    while (count > 0) path[at++] = digits[--count];
    for (const char* c = tail; *c; ++c) path[at++] = *c;
    path[at] = '\0';
}

// Ends the child processes of the main thread. While a box is shown that is
// the box: SDL draws it in a child process and waits for its answer, so
// without this a signal would wait for the viewer to click. The child has
// this handler too, so only SIGKILL ends it; it holds nothing to clean up.
void endBoxProcess() {
    char path[64];
    childrenListPath(path);
    const int file = open(path, O_RDONLY);
    if (file < 0) return;
    char list[256];
    const ssize_t length = read(file, list, sizeof list);
    close(file);
    pid_t child = 0;
    for (ssize_t i = 0; i < length; ++i) {
        if (list[i] >= '0' && list[i] <= '9') {
            child = child * 10 + (list[i] - '0');
        } else {
            if (child > 0) kill(child, SIGKILL);
            child = 0;
        }
    }
    if (child > 0) kill(child, SIGKILL);
}

void onEndSignal(int) {
    endSignal = 1;
    if (boxShowing) endBoxProcess();
}

}  // namespace

void catchEndSignals() {
    // SDL would turn SIGINT and SIGTERM (but not SIGHUP) into an SDL_QUIT event
    // of its own; all three are handled alike here instead.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action = {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal the player was started to ignore (nohup, a background job
        // of a script) stays ignored, as in every other program.
        struct sigaction current = {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

bool endSignalReceived() { return endSignal != 0; }

void setMessageBoxShowing(bool showing) { boxShowing = showing ? 1 : 0; }

}  // namespace platform
