// One whole turn run, in this process, on a game image written to a scratch
// directory: the run's current directory is the scratch root, its command line
// "GAME". Shared by the property and fault tests and the fuzz target, which
// all judge a run by the same two checks: it ended in one of its defined ways,
// and it changed only bytes it owns.
#pragma once
#include <string>
#include <vector>

#include "gamewriter/GameImage.h"
#include "gamewriter/TemporaryDirectory.h"

// A fresh empty directory, removed with everything in it on destruction. Kept
// in /dev/shm when there is one, so fuzzing does not wear the disk.
class ScratchDir {
  public:
    ScratchDir() : dir_("fsrel", FastTemporaryBase()), path_(dir_.String()) {}
    const std::string& Path() const { return path_; }

  private:
    TemporaryDirectory dir_;
    std::string path_;
};

struct ImageRunResult {
    int exitStatus = 0;
    std::vector<std::string> console;
    std::vector<std::string> log;  // GAME/FARSPAN.LOG split at CR LF
};

// Materialises the image under root and runs the turn processor on it with the
// image's random values.
ImageRunResult RunImage(const GameImage& image, const std::string& root);

// Runs the turn processor on whatever is under root already.
ImageRunResult RunDirectory(const std::string& root, const std::vector<float>& randoms);

// The defined ends of a run: exit status 0 after "Farspan finished." and a
// blank line; 1 after "Aborting program." or with the four console lines of a
// log that cannot be opened; 3 after the abort block that says no file of the
// game was changed. Returns what is wrong, empty when the run ended in one of
// these ways.
std::vector<std::string> CheckRunEnding(const ImageRunResult& result);
