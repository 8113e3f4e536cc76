/*
 * Turns stop signals into a value the program can poll, and readies the standard descriptors. The
 * handler set by CatchStopSignals only stores the signal's number; StopSignalReceived returns it,
 * or 0 for none, until ForgetStopSignal clears it.
 */
#include "platform/Process.h"

#include <csignal>
#include <initializer_list>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void NoteStopSignal(int signal) {
    // The first signal is kept; later ones change nothing until the value is cleared.
    if (stopSignal == 0) stopSignal = signal;
}

}  // namespace

#ifdef _WIN32

// A Windows console program always has its standard handles, and a console
// that goes away raises no signal.
void PrepareProcess() {}

void CatchStopSignals() {
    for (int signal : {SIGINT, SIGTERM}) {
        // A signal that was ignored on entry is set back to ignored.
        if (std::signal(signal, NoteStopSignal) == SIG_IGN) std::signal(signal, SIG_IGN);
    }
}

#else

void PrepareProcess() {
    // A closed descriptor from 0 to 2 would go to the next file opened, and output meant for the
    // terminal would land in it.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1) continue;
        // open() takes the lowest free number, which is fd itself here.
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
}

void CatchStopSignals() {
    sigset_t unblock;
    sigemptyset(&unblock);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = NoteStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(signal, &action, nullptr);
        // Only signals handled here are unblocked; one blocked by the parent process would
        // otherwise stay pending and never reach the handler.
        sigaddset(&unblock, signal);
    }
    ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
}

#endif

int StopSignalReceived() {
    return stopSignal;
}

void ForgetStopSignal() {
    stopSignal = 0;
}

const char* StopSignalName(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
#ifdef SIGHUP
        case SIGHUP:
            return "SIGHUP";
#endif
        default:
            return "a signal";
    }
}
