#include "hostio/VGAP32IO.h"

#include <cmath>

#include "core/Numeric.h"

VGAP32IO::VGAP32IO(LineSink& log, const GameFiles& files) : log_(log), files_(files) {}

bool VGAP32IO::Open(RecordFile& file, Where where) {
    return file.Open(log_, files_, where);
}

bool VGAP32IO::OpenUfos(Where where) {
    if (!Open(ufos_, where)) return false;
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
