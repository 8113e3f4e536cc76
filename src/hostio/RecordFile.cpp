/*
 * Turns record numbers into byte offsets and makes each transfer as one call on the open handle.
 * Open or Adopt must supply that handle first; without it, transfers and size queries are refused
 * here.
 */
#include "hostio/RecordFile.h"

#include <cstring>

#include "platform/File.h"

namespace {

// The kind Refusal lets VGAP32IO::Report tell these errors from file system failures, after which
// it also calls AfterFileError.
FsError Refused(int dos) {
    return {dos, DosErrorText(dos), FsErrorKind::Refusal};
}

}  // namespace

FsError RecordFileBase::Open(const GameFiles& files, Where where, OpenFor mode) {
    std::unique_ptr<FileHandle> opened;
    // Opening into a local handle means that the old one is replaced, and so closed, only after
    // success.
    const FsError error = files.Open(fileName_, mode, opened, where);
    if (error) return error;
    file_ = std::move(opened);
    return FsOk();
}

FsError RecordFileBase::ReadWhole() {
    if (!file_) return Refused(DosError::BadFileNumber);
    return file_->ReadWhole();
}

Result<int64_t, FsError> RecordFileBase::Length() const {
    int64_t size = 0;
    if (FsError e = Size(size)) return e;
    return size;
}

FsError RecordFileBase::Size(int64_t& length) const {
    if (!file_) return Refused(DosError::BadFileNumber);
    return file_->Size(length);
}

FsError RecordFileBase::ReadRecord(void* record, int n) const {
    // Tested before the handle, so record 0 of a closed file gives PathFileAccess, not
    // BadFileNumber, and is not counted as a transfer.
    if (n < 1) {
        std::memset(record, 0, recordSize_);
        return Refused(DosError::PathFileAccess);
    }
    Count();
    if (!file_) return Refused(DosError::BadFileNumber);
    // For SHIP.HST, record 3 starts at 2 + 2 * 107 = 216.
    return file_->ReadAt(OffsetOf(n), record, recordSize_);
}

FsError RecordFileBase::ReadRecordRun(void* records, int first, int count) const {
    // Must come before the cast below, which would turn a negative count into a huge size.
    if (count < 1) return FsOk();
    const size_t bytes = static_cast<size_t>(count) * recordSize_;
    if (first < 1) {
        std::memset(records, 0, bytes);
        return Refused(DosError::PathFileAccess);
    }
    Count();
    if (!file_) return Refused(DosError::BadFileNumber);
    return file_->ReadAt(OffsetOf(first), records, bytes);
}

FsError RecordFileBase::WriteRecord(const void* record, int n) {
    if (n < 1) return Refused(DosError::PathFileAccess);
    Count();
    if (!file_) return Refused(DosError::BadFileNumber);
    return file_->WriteAt(OffsetOf(n), record, recordSize_);
}

FsError RecordFileBase::ReadHeaderBytes(void* header) const {
    if (!file_) return Refused(DosError::BadFileNumber);
    return file_->ReadAt(0, header, static_cast<size_t>(headerSize_));
}

FsError RecordFileBase::WriteHeaderBytes(const void* header) {
    if (!file_) return Refused(DosError::BadFileNumber);
    return file_->WriteAt(0, header, static_cast<size_t>(headerSize_));
}
