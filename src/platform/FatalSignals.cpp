// The lines a program still holds, written out when a fatal signal ends it.
#include <csignal>
#include <initializer_list>

#include "platform/Process.h"

namespace {

// The writers of held report lines a fatal signal calls before the end.
constexpr int kMaxFatalFlushes = 4;
void (*volatile fatalFlushes[kMaxFatalFlushes])() = {};

extern "C" void FlushAndDie(int signal) {
    for (int i = 0; i < kMaxFatalFlushes; ++i) {
        if (void (*flush)() = fatalFlushes[i]) flush();
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

void FlushOnFatalSignal(void (*flush)()) {
    for (int i = 0; i < kMaxFatalFlushes; ++i) {
        if (fatalFlushes[i] == flush) return;
        if (fatalFlushes[i] == nullptr) {
            fatalFlushes[i] = flush;
            break;
        }
    }
    // A sanitizer's own report of the fault is worth more than the lines.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    static bool handlersSet = false;
    if (handlersSet) return;
    handlersSet = true;
    for (int signal : {SIGSEGV, SIGILL, SIGFPE, SIGABRT
#ifdef SIGBUS
                       ,
                       SIGBUS
#endif
         }) {
        std::signal(signal, FlushAndDie);
    }
#endif
}

void ForgetFatalFlush(void (*flush)()) {
    for (int i = 0; i < kMaxFatalFlushes; ++i) {
        if (fatalFlushes[i] == flush) fatalFlushes[i] = nullptr;
    }
}
