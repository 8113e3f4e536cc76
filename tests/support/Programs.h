// The one launcher of the built programs as the Linux tests run them: found
// beside the test executable (BUILD/tests/test_tools -> BUILD), with the
// source tree named by BUILD/CMakeCache.txt; run through the shell
// (RunCommand), or as real child processes started by fork and exec with
// their standard descriptors, signal mask and working directory set up as a
// host's shell, cron job or pipe would leave them, and their exit status or
// signal read back (Spawn).
#pragma once
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "gamewriter/TemporaryDirectory.h"

namespace programs {

inline std::filesystem::path BuildDirectory() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

inline std::filesystem::path SourceDirectory() {
    std::ifstream cache(BuildDirectory() / "CMakeCache.txt");
    const std::string key = "farspan_SOURCE_DIR:STATIC=";
    for (std::string line; std::getline(cache, line);) {
        if (line.rfind(key, 0) == 0) return line.substr(key.size());
    }
    throw std::runtime_error("no farspan_SOURCE_DIR in CMakeCache.txt");
}

inline std::string Quoted(const std::string& word) {
    std::string q = "'";
    for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The lines of a program's text, split at each '\n'; a last line without one
// counts.
inline std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

struct Output {
    int status = -1;
    std::string text;  // standard output and standard error together
    std::vector<std::string> Lines() const { return LinesOf(text); }
};

// Runs a shell command line; the standard input is empty.
inline Output RunCommand(const std::string& commandLine) {
    Output out;
    FILE* pipe = ::popen((commandLine + " </dev/null 2>&1").c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot run " + commandLine);
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.text.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// make in the source tree, clear of the make that may be running the tests.
inline std::string Make() {
    return "env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS make -s -C " + Quoted(SourceDirectory().string());
}

// A whole file as bytes in a string.
inline std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A fresh temporary directory, removed with everything in it.
struct TempDirectory : TemporaryDirectory {
    TempDirectory() : TemporaryDirectory("fstools") {}
};

}  // namespace programs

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
