#include "hostio/VGAP32IO.h"

#include "core/NumberText.h"
#include "core/Numeric.h"

VGAP32IO::VGAP32IO(LineSink& log, const GameFiles& files) : log_(log), files_(files) {}

bool VGAP32IO::Report(const RecordFileBase& file, FileFailure::Access access, const FsError& error) const {
    if (!error) return true;
    log_.Report(FileFailure{access, file.FileName(), error.dos});
    // A read or write the file system fails stops a turn there (an open's
    // caller decides, and a record number no file has is the caller's to handle).
    if (access != FileFailure::Access::Opening && error.kind != FsErrorKind::Refusal) log_.AfterFileError();
    return false;
}

// A file that opens is read whole at once: a read error meets the run here,
// right after the open, and stops it before any change.
bool VGAP32IO::Open(RecordFileBase& file, Where where) {
    if (!Report(file, FileFailure::Access::Opening, file.Open(files_, where))) return false;
    return Reading(file, file.ReadWhole());
}

bool VGAP32IO::OpenUfos(Where where) {
    if (!Open(ufos_, where)) return false;
    // A size that cannot be had counts no record; the reads that follow meet the error.
    const Result<int64_t, FsError> length = ufos_.Length();
    const int64_t bytes = length.ok() ? length.value() : 0;
    ufoRecordCount_ = RoundToInt16(static_cast<double>(bytes) / sizeof(UfoObjectRecord));
    return true;
}

int VGAP32IO::TakeUfoRecordPastEnd() {
    ufoRecordCount_ = static_cast<int16_t>(ufoRecordCount_ + 1);
    return ufoRecordCount_;
}

void VGAP32IO::CloseAll() {
    for (RecordFileBase* f : all_) f->Close();
}

#ifdef FARSPAN_COUNT_TRANSFERS
int64_t VGAP32IO::Transfers() const {
    int64_t total = 0;
    for (const RecordFileBase* f : all_) total += f->Transfers();
    return total;
}
#endif
