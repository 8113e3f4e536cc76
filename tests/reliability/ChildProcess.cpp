/*
 * Forks a child, runs the given body there and carries its console lines and exit status back to
 * the parent. The limit and any signal settings made by the body stay in the child, so the test
 * process keeps its own. The lines travel as newline-ended text through a pipe, and the parent
 * drains it before it collects the status.
 */
#include "ChildProcess.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "platform/System.h"
#include "testkit/ImageRun.h"

ChildOutcome RunInChild(int64_t fileSizeLimit, const std::function<int(std::vector<std::string>&)>& body) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::close(fds[0]);
        if (fileSizeLimit >= 0) {
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            // Only the soft limit changes; the hard limit is kept as read.
            limit.rlim_cur = static_cast<rlim_t>(fileSizeLimit);
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::vector<std::string> console;
        const int status = body(console);
        std::string out;
        for (const auto& line : console) out += line + "\n";
        size_t done = 0;
        // A pipe may accept only part of the text per call, so the rest is offered again from
        // done.
        while (done < out.size()) {
            const ssize_t put = ::write(fds[1], out.data() + done, out.size() - done);
            if (put <= 0) break;
            done += static_cast<size_t>(put);
        }
        ::close(fds[1]);
        ::_exit(status);
    }
    ::close(fds[1]);
    std::string in;
    char buffer[4096];
    // Reading to the end comes before waitpid: a child with more output than the pipe holds would
    // otherwise block in write while the parent waits for it.
    for (;;) {
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        in.append(buffer, static_cast<size_t>(got));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ChildOutcome outcome;
    outcome.exited = WIFEXITED(status);
    outcome.exitStatus = outcome.exited ? WEXITSTATUS(status) : -1;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    std::string line;
    // Text after the last newline is dropped; an empty line is kept.
    for (char c : in) {
        if (c == '\n') {
            outcome.console.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    return outcome;
}

ChildOutcome RunTurnInChild(const std::string& root, const std::vector<float>& randoms,
                            int64_t fileSizeLimit) {
    return RunInChild(fileSizeLimit, [&](std::vector<std::string>& console) {
        // By default a write past the limit raises SIGXFSZ, which ends the process, so this must
        // come before the run.
        TreatFileSizeLimitAsDiskFull();  // as farspan's main does
        ImageRunResult r = RunDirectory(root, randoms);
        console = r.console;
        return r.exitStatus;
    });
}
