// Scratch directories for the tests, the fuzz target and the tools' checks: a
// fresh empty directory made with std::filesystem, removed with everything in
// it (write bits a test took away given back first) when the object goes.
#pragma once
#include <filesystem>
#include <string>

class TemporaryDirectory {
  public:
    // A new directory named prefix plus a random part, inside base (the
    // system's temporary directory when base is empty).
    explicit TemporaryDirectory(const std::string& prefix = "fs", const std::filesystem::path& base = {});
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string String() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

// /dev/shm when there is a writable one (so fuzzing does not wear the disk),
// otherwise the system's temporary directory.
std::filesystem::path FastTemporaryBase();
