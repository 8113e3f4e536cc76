/*
 * Starts a program by fork and execv with its descriptors and signals arranged, then collects its
 * output and how it ended. The RunningChild constructor makes the pipes and forks; the child goes
 * into ExecChild and never returns, while the parent keeps only the reading end of the capture
 * pipe. Wait drains that pipe and then reaps the child, and Spawn does both in one call.
 */
#include "support/Programs.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <stdexcept>

namespace {

using Stream = SpawnOptions::Stream;

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void ExecChild(const std::vector<std::string>& argv, const SpawnOptions& options,
                            int captureWrite, int brokenWrite) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Comes before execv, so a relative argv[0] is looked up from the new directory. A failure
    // here ends the child with status 126, a failed execv with 127.
    if (!options.workingDirectory.empty() && ::chdir(options.workingDirectory.c_str()) != 0) ::_exit(126);

    const Stream streams[3] = {options.in, options.out, options.err};
    for (int fd = 0; fd < 3; ++fd) {
        switch (streams[fd]) {
            case Stream::Inherit:
                if (fd == 0) {
                    const int null = ::open("/dev/null", O_RDONLY);
                    ::dup2(null, 0);
                    if (null > 2) ::close(null);
                }
                break;
            case Stream::Capture:
                ::dup2(captureWrite, fd);
                break;
            case Stream::BrokenPipe:
                ::dup2(brokenWrite, fd);
                break;
            case Stream::Given:
                ::dup2(options.givenOut, fd);
                break;
            case Stream::Closed:
                break;
        }
    }
    if (captureWrite > 2) ::close(captureWrite);
    if (brokenWrite > 2) ::close(brokenWrite);
    // Closed descriptors go last, since a pipe end may itself have landed on one of these numbers
    // and must be copied first.
    for (int fd = 0; fd < 3; ++fd)
        if (streams[fd] == Stream::Closed) ::close(fd);

    // The test runner may have left SIGPIPE ignored: the program starts with
    // the default, as from a shell.
    ::signal(SIGPIPE, SIG_DFL);
    sigset_t mask;
    sigemptyset(&mask);
    // Blocked before they are raised: a signal sent unblocked would act on the child before execv.
    // The mask and the pending signals both survive exec.
    for (int s : options.pendingSignals) sigaddset(&mask, s);
    ::sigprocmask(SIG_SETMASK, &mask, nullptr);
    for (int s : options.pendingSignals) ::kill(::getpid(), s);
    ::execv(args[0], args.data());
    ::_exit(127);
}

}  // namespace

RunningChild::RunningChild(const std::vector<std::string>& argv, const SpawnOptions& options) {
    int capture[2] = {-1, -1};
    int broken[2] = {-1, -1};
    const bool captures =
        options.in == Stream::Capture || options.out == Stream::Capture || options.err == Stream::Capture;
    const bool breaks = options.in == Stream::BrokenPipe || options.out == Stream::BrokenPipe ||
                        options.err == Stream::BrokenPipe;
    if (captures && ::pipe2(capture, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    if (breaks) {
        if (::pipe2(broken, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        ::close(broken[0]);  // nobody will ever read
        broken[0] = -1;
    }
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) ExecChild(argv, options, capture[1], broken[1]);
    // While the parent held a writing end, Wait would never read end of file.
    if (capture[1] >= 0) ::close(capture[1]);
    if (broken[1] >= 0) ::close(broken[1]);
    output_ = capture[0];
}

RunningChild::~RunningChild() {
    if (!waited_ && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        Wait();
    }
}

Spawned RunningChild::Wait() {
    Spawned result;
    // Output is read before waitpid, because a child blocked on a full pipe would never exit.
    if (output_ >= 0) {
        std::array<char, 4096> buffer{};
        for (;;) {
            const ssize_t n = ::read(output_, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            result.output.append(buffer.data(), static_cast<size_t>(n));
        }
        ::close(output_);
        output_ = -1;
    }
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // Keeps the destructor from signalling a pid that the system may have given to another
    // process.
    waited_ = true;
    // Exit code 3 gives exited true, status 3, signal 0; death by SIGKILL gives false, -1, 9.
    result.exited = WIFEXITED(status);
    result.status = result.exited ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
}

Spawned Spawn(const std::vector<std::string>& argv, const SpawnOptions& options) {
    RunningChild child(argv, options);
    return child.Wait();
}

Spawned SpawnIn(const std::string& workingDirectory, const std::vector<std::string>& argv) {
    SpawnOptions options;
    options.workingDirectory = workingDirectory;
    return Spawn(argv, options);
}

// The path is absolute, so it still holds after the child changes directory.
std::string BuiltProgram(const std::string& name) {
    return (programs::BuildDirectory() / name).string();
}

// "a\n\nb" gives "a", "" and "b".
std::vector<std::string> Lines(const std::string& text) {
    return programs::LinesOf(text);
}
