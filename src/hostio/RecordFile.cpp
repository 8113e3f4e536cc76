#include "hostio/RecordFile.h"

#include <cstring>

#include "core/NumberText.h"

void RecordFile::Report(LineSink& log, const char* verb, int error) const {
    log.Line(std::string("    ==> ERROR ") + verb + " " + fileName_ + "     ERR:" + NumberText(error));
}

bool RecordFile::Open(LineSink& log, const GameFiles& files, Where where) {
    std::unique_ptr<FileHandle> opened;
    const FsError error = files.Open(fileName_, mode_, opened, where);
    if (error) {
        Report(log, "opening", error.dos);
        return false;
    }
    file_ = std::move(opened);
    return true;
}

int64_t RecordFile::Length() const {
    int64_t size = -1;
    if (!file_ || file_->Size(size)) return -1;
    return size;
}

bool RecordFile::Read(LineSink& log, void* record, int n) const {
    // Record numbers start at 1; anything below lies outside the records.
    if (n < 1) {
        std::memset(record, 0, recordSize_);
        Report(log, "reading", DosError::PathFileAccess);
        return false;
    }
    ++transfers_;
    const int error = file_ ? file_->ReadAt(OffsetOf(n), record, recordSize_).dos : DosError::BadFileNumber;
    if (error != DosError::None) {
        Report(log, "reading", error);
        return false;
    }
    return true;
}

bool RecordFile::Write(LineSink& log, const void* record, int n) const {
    if (n < 1) {
        Report(log, "writing", DosError::PathFileAccess);
        return false;
    }
    ++transfers_;
    const int error = file_ ? file_->WriteAt(OffsetOf(n), record, recordSize_).dos : DosError::BadFileNumber;
    if (error != DosError::None) {
        Report(log, "writing", error);
        return false;
    }
    return true;
}

bool RecordFile::ReadBlock(LineSink& log, void* block) const {
    ++transfers_;
    const int error = file_ ? file_->ReadAt(0, block, recordSize_).dos : DosError::BadFileNumber;
    if (error != DosError::None) {
        Report(log, "reading", error);
        return false;
    }
    return true;
}
