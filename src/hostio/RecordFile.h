// One host (or add-on) file of fixed-size records: open, read record n, write
// record n, close, with the uniform error lines. Nothing is cached: every read
// is one positioned transfer of exactly the record size, every write reaches
// the file at once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/LineSink.h"
#include "platform/GameFiles.h"

class RecordFile {
  public:
    // mode: how the file opens: Read for a file the run only reads,
    // ReadWrite for a host file it changes (it must exist), Create for the
    // add-on's own files and UFO.HST, which a run creates when missing.
    RecordFile(const char* fileName, size_t recordSize, int64_t headerSize, OpenFor mode)
        : fileName_(fileName), recordSize_(recordSize), headerSize_(headerSize), mode_(mode) {}

    // Opens the file in the game directory or the current directory; prints
    // the open line on failure.
    bool Open(LineSink& log, const GameFiles& files, Where where);
    bool Read(LineSink& log, void* record, int n) const;
    bool Write(LineSink& log, const void* record, int n) const;
    // Reads or writes the whole block at offset 0 (RACE.NM, HCONFIG.HST).
    bool ReadBlock(LineSink& log, void* block) const;
    void Close() { file_.reset(); }

    bool IsOpen() const { return file_ != nullptr; }
    // Length in bytes, or -1 on error.
    int64_t Length() const;
    const char* FileName() const { return fileName_; }
    // Record transfers made so far (reads and writes), for the benchmark.
    int64_t Transfers() const { return transfers_; }

  private:
    int64_t OffsetOf(int n) const {
        return headerSize_ + (static_cast<int64_t>(n) - 1) * static_cast<int64_t>(recordSize_);
    }
    void Report(LineSink& log, const char* verb, int error) const;

    const char* fileName_;
    size_t recordSize_;
    int64_t headerSize_;
    OpenFor mode_;
    std::unique_ptr<FileHandle> file_;
    mutable int64_t transfers_ = 0;
};
