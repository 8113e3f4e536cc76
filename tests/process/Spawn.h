// Real child processes for the tests of this folder: a built program started
// by fork and exec with its standard descriptors, signal mask and working
// directory set up as a host's shell, cron job or pipe would leave them, and
// its exit status or signal read back.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <string>
#include <vector>

struct SpawnOptions {
    std::string workingDirectory;
    // What each of the descriptors 0, 1 and 2 is in the child.
    enum class Stream {
        Inherit,     // whatever the test has (stdin: /dev/null)
        Closed,      // not open at all
        Capture,     // a pipe read back by the test (stdout and stderr share one)
        BrokenPipe,  // a pipe whose reading end is already closed
        Given,       // the descriptor given in givenOut
    };
    Stream in = Stream::Inherit, out = Stream::Capture, err = Stream::Capture;
    int givenOut = -1;
    // Signals sent to the child before it runs: blocked across exec and left
    // pending, so the program meets them the moment it unblocks them.
    std::vector<int> pendingSignals;
};

struct Spawned {
    bool exited = false;  // false: ended by a signal
    int status = -1;
    int signal = 0;
    std::string output;  // what the child wrote on a captured descriptor
};

// Runs argv[0] (a path) with the arguments argv[1...] and waits for it.
Spawned Spawn(const std::vector<std::string>& argv, const SpawnOptions& options);

// The same in a working directory, output captured, nothing else set up.
Spawned SpawnIn(const std::string& workingDirectory, const std::vector<std::string>& argv);

// A child started and left running; Wait() collects it.
class RunningChild {
  public:
    RunningChild(const std::vector<std::string>& argv, const SpawnOptions& options);
    ~RunningChild();
    RunningChild(const RunningChild&) = delete;
    RunningChild& operator=(const RunningChild&) = delete;
    int Pid() const { return pid_; }
    Spawned Wait();

  private:
    int pid_ = -1;
    int output_ = -1;
    bool waited_ = false;
};

// The built program of that name (BUILD/tests/test_process -> BUILD/name).
std::string BuiltProgram(const std::string& name);

// Lines of a text split at "\n".
std::vector<std::string> Lines(const std::string& text);

// A pipe filled to the brim: a program writing to it waits until the test
// reads.
struct FullPipe {
    int read = -1, write = -1;
    FullPipe() {
        int p[2];
        if (::pipe2(p, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        read = p[0];
        write = p[1];
        ::fcntl(write, F_SETFL, O_NONBLOCK);
        const std::array<char, 4096> block{};
        while (::write(write, block.data(), block.size()) > 0) {
        }
        while (::write(write, block.data(), 1) > 0) {
        }
        ::fcntl(write, F_SETFL, 0);
    }
    ~FullPipe() {
        if (read >= 0) ::close(read);
        if (write >= 0) ::close(write);
    }
    // Everything written until every writer has closed its end.
    std::string Drain() {
        ::close(write);
        write = -1;
        std::string all;
        std::array<char, 4096> buffer{};
        for (;;) {
            const ssize_t n = ::read(read, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            all.append(buffer.data(), static_cast<size_t>(n));
        }
        return all;
    }
};
