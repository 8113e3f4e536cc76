// Record files for the demo tools, which play the game host's part: whole
// records read and written by number, names matched whatever their letter
// case, through the game writer's record file. A tool has nobody to report to
// but its user, so every file error is thrown as a DemoError with the file and
// the system's error text.
#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/Fields.h"
#include "gamewriter/DiskRecordFile.h"
#include "messages/MessageWriter.h"
#include "platform/File.h"
#include "platform/Path.h"

struct DemoError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One of the host's record files: record n (from 1) at header + (n-1) * size.
// Bytes past the end of the file read as zero.
class DemoRecordFile {
  public:
    // Opens (creating when missing) the file named name in directory dir.
    DemoRecordFile(const std::string& dir, const std::string& name, int64_t header = 0);

    template <typename R>
    R Read(int n) const {
        R record{};
        Guard([&] { file_->GetAtOrZero(Offset<R>(n), BytesOf(record), sizeof(R)); });
        return record;
    }
    template <typename R>
    void Write(int n, const R& record) const {
        Guard([&] { file_->PutAt(Offset<R>(n), BytesOf(record), sizeof(R)); });
    }
    void WriteBytes(int64_t offset, const void* data, size_t n) const {
        Guard([&] { file_->PutAt(offset, data, n); });
    }

  private:
    template <typename R>
    int64_t Offset(int n) const {
        return header_ + (n - 1) * static_cast<int64_t>(sizeof(R));
    }
    // Runs a transfer; its failure becomes a DemoError with the file and the
    // system's error text.
    template <typename Transfer>
    void Guard(Transfer transfer) const {
        try {
            transfer();
        } catch (const DiskFileError& e) {
            Fail(e.error);
        }
    }
    [[noreturn]] void Fail(const FsError& error) const;
    std::string path_;
    int64_t header_;
    std::unique_ptr<DiskRecordFile> file_;
};

// The directory a tool was given, resolved from the current directory.
std::string DemoDirectory(const std::string& given);

// Names on the machine's own disk, for the tools, which have no GameFiles: the
// path a name typed from baseDirectory leads to (ResolveTyped), whether it is
// an existing directory, whether a directory search finds an entry (file or
// directory) of that name, and a file's removal by native path (0 or a DOS
// error number; a missing file is error 53).
std::string ResolveDosPath(const std::string& baseDirectory, const std::string& dosName);
bool DirectoryExists(const std::string& baseDirectory, const std::string& dosName);
bool FileExists(const std::string& baseDirectory, const std::string& dosName);
int DeleteFileAt(const std::string& path);

// One message appended as AppendMessageTo appends it, to the two message files
// named by native paths on the machine's own disk, each opened (created when
// missing) and closed by the call: for the tools and the tests, which have no
// run. A file error throws UnhandledFileError.
MessageOutcome AppendMessage(const std::string& messPntPath, const std::string& messPath, int recipient,
                             const std::string& code, int number, const std::string& body);
