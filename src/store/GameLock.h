// One program at a time on a game: a lock on the add-on's own lock file in the
// game directory, of a kind that dies with its process (and with the handle),
// so a killed program never leaves the game locked. The lock file itself stays.
#pragma once
#include <memory>
#include <string>

#include "platform/FileSystem.h"

constexpr const char* kLockFileName = "FARSPAN.LCK";

namespace LockText {
constexpr const char* kRefused = "Another farspan or fsconfig is working on this game; nothing was changed.";
constexpr const char* kRunInProgress = "A farspan run is in progress.";
}  // namespace LockText

class GameLock {
  public:
    GameLock() = default;
    GameLock(const GameLock&) = delete;
    GameLock& operator=(const GameLock&) = delete;

    // Takes the lock; the lock file is created when missing, never through a
    // symbolic link. FileAlreadyOpen (55) when another program holds it.
    FsError Take(FileSystem& fs, const std::string& lockPath);
    void Release() { handle_.reset(); }
    bool Held() const { return handle_ != nullptr; }

    // Whether another program holds the lock, without taking it (a missing
    // lock file is free).
    static FsError Query(FileSystem& fs, const std::string& lockPath, LockState& state);

  private:
    std::unique_ptr<FileHandle> handle_;
};
