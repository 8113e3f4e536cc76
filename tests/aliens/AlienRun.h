// A run set up by hand over a game directory, for calling one alien phase (or
// the arrival) directly: the files a turn opens, the configuration read and
// normalised, both databases loaded, the console lines captured from then on.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "support/GameDir.h"
#include "turn/Random.h"
#include "turn/Run.h"

class AlienRun {
  public:
    AlienRun(const GameDir& g, std::vector<float> randoms, FileSystem& fileSystem = SystemFileSystem());

    Run& run() { return *run_; }
    // Lines logged since the set-up.
    const std::vector<std::string>& Lines() const { return lines_; }
    size_t DrawsUsed() const { return random_.Used(); }

  private:
    ScriptedRandom random_;
    std::vector<std::string> lines_;
    Environment env_;
    std::unique_ptr<Run> run_;
};

// The value that makes a draw of n come out as k.
inline float DrawOf(int k, int n) {
    return (static_cast<float>(k) - 0.5f) / static_cast<float>(n);
}

// A record's bytes, for comparing whole records.
template <typename R>
std::vector<uint8_t> BytesOfRecord(const R& r) {
    const auto* p = reinterpret_cast<const uint8_t*>(&r);
    return std::vector<uint8_t>(p, p + sizeof r);
}
