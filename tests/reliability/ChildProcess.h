// Runs part of a test in a forked child under a file size limit
// (RLIMIT_FSIZE), so that writes past the limit fail as they would on a full
// disk. The child's console lines come back through a pipe, which the limit
// does not touch; a child that dies of a signal is reported as such.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ChildOutcome {
    bool exited = false;  // false: ended by a signal
    int exitStatus = -1;
    int signal = 0;
    std::vector<std::string> console;
};

// body runs in the child with the limit in force; it returns the exit status
// and may add console lines. No limit when fileSizeLimit is negative.
ChildOutcome RunInChild(int64_t fileSizeLimit, const std::function<int(std::vector<std::string>&)>& body);

// A whole turn run on the directory under root, in a child.
ChildOutcome RunTurnInChild(const std::string& root, const std::vector<float>& randoms,
                            int64_t fileSizeLimit);
