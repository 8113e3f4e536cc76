#include "hostio/VGAP32IO.h"

#include <cmath>

#include "core/Numeric.h"
#include "platform/Path.h"

VGAP32IO::VGAP32IO(LineSink& log, std::string baseDirectory)
    : log_(log), baseDirectory_(std::move(baseDirectory)) {}

std::string VGAP32IO::Resolve(const std::string& fileName) const {
    return ResolveDosPath(baseDirectory_, fileName);
}

bool VGAP32IO::Open(RecordFile& file, const std::string& fileName) {
    return file.Open(log_, Resolve(fileName), everyFileReadOnly_);
}

bool VGAP32IO::OpenUfos(const std::string& fileName) {
    if (!Open(ufos_, fileName)) return false;
    const int64_t length = ufos_.Length();
    UfoRecordCount = RoundToInt16(static_cast<double>(length < 0 ? 0 : length) / 78.0);
    return true;
}

void VGAP32IO::CloseAll() {
    for (RecordFile* f : {&ships_, &shipXy_, &planets_, &bases_, &mines_, &ufos_, &planetXy_, &planetNames_,
                          &hulls_, &hostConfig_, &raceNames_, &aliens_, &farspans_})
        f->Close();
}

int64_t VGAP32IO::Transfers() const {
    int64_t total = 0;
    for (const RecordFile* f : {&ships_, &shipXy_, &planets_, &bases_, &mines_, &ufos_, &planetXy_,
                                &planetNames_, &hulls_, &hostConfig_, &raceNames_, &aliens_, &farspans_})
        total += f->Transfers();
    return total;
}
