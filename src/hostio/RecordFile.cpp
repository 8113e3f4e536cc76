#include "hostio/RecordFile.h"

#include <cstring>

int RecordFileBase::Open(const GameFiles& files, Where where) {
    std::unique_ptr<FileHandle> opened;
    const FsError error = files.Open(fileName_, mode_, opened, where);
    if (error) return error.dos;
    file_ = std::move(opened);
    return DosError::None;
}

int64_t RecordFileBase::Length() const {
    int64_t size = -1;
    if (!file_ || file_->Size(size)) return -1;
    return size;
}

int RecordFileBase::ReadRecord(void* record, int n) const {
    if (n < 1) {
        std::memset(record, 0, recordSize_);
        return DosError::PathFileAccess;
    }
    Count();
    if (!file_) return DosError::BadFileNumber;
    return file_->ReadAt(OffsetOf(n), record, recordSize_).dos;
}

int RecordFileBase::WriteRecord(const void* record, int n) {
    if (n < 1) return DosError::PathFileAccess;
    Count();
    if (!file_) return DosError::BadFileNumber;
    return file_->WriteAt(OffsetOf(n), record, recordSize_).dos;
}

int RecordFileBase::ReadHeaderBytes(void* header) const {
    if (!file_) return DosError::BadFileNumber;
    return file_->ReadAt(0, header, static_cast<size_t>(headerSize_)).dos;
}

int RecordFileBase::WriteHeaderBytes(const void* header) {
    if (!file_) return DosError::BadFileNumber;
    return file_->WriteAt(0, header, static_cast<size_t>(headerSize_)).dos;
}
