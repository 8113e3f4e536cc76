// Record files for the demo tools, which play the game host's part: whole
// records read and written by number, names matched whatever their letter
// case. A tool has nobody to report to but its user, so every file error is
// thrown as a DemoError with the file and the system's error text.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/File.h"
#include "platform/Path.h"

struct DemoError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One of the host's record files: record n (from 1) at header + (n-1) * size.
class DemoRecordFile {
  public:
    // Opens (creating when missing) the file named name in directory dir.
    DemoRecordFile(const std::string& dir, const std::string& name, int64_t header = 0);

    template <typename R>
    R Read(int n) const {
        R record{};
        Check(file_.ReadAt(header_ + (n - 1) * static_cast<int64_t>(sizeof(R)), &record, sizeof(R)));
        return record;
    }
    template <typename R>
    void Write(int n, const R& record) const {
        Check(file_.WriteAt(header_ + (n - 1) * static_cast<int64_t>(sizeof(R)), &record, sizeof(R)));
    }
    void WriteBytes(int64_t offset, const void* data, size_t n) const {
        Check(file_.WriteAt(offset, data, n));
    }

  private:
    void Check(int error) const;
    std::string path_;
    int64_t header_;
    BinaryFile file_;
};

// The directory a tool was given, resolved from the current directory.
std::string DemoDirectory(const std::string& given);
