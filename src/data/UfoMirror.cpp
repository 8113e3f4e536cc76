/*
 * Ties each farspan slot to the UFO record that shows it on the map. Construction asks
 * FindFreeUfoRecord for a number, writes the record PlayerFarspanUfo fills in, and keeps the
 * number in the slot's UfoRecord, the only link between the two. The parent id proves that the
 * record still belongs to a farspan, so ReleaseUfoRecord and VerifyUfoMirror test it before they
 * write. The functions that return a record touch no file; their caller writes it.
 */
#include "data/UfoMirror.h"

#include "core/Abort.h"
#include "core/NumberText.h"

int FindFreeUfoRecord(VGAP32IO& io) {
    // With 60 records in the file the loop looks at 1 to 60; with 250 it stops at 100, and when
    // none of those is free the answer is 0, which ends the construction phase.
    const int existing = std::min<int>(kFarspanUfoLimit, io.UfoRecordCount());
    for (int n = 1; n <= existing; ++n) {
        UfoObjectRecord record{};
        io.ReadUfo(record, n);
        // Colour alone marks a record as free, so a farspan's record must carry a colour other
        // than 0 or it would be handed out again.
        if (record.Color == 0) return n;
    }
    if (io.UfoRecordCount() < kFarspanUfoLimit) {
        const int n = io.TakeUfoRecordPastEnd();
        // A count below zero cannot come from a file length; be safe anyway.
        return n >= 1 ? n : 0;
    }
    return 0;
}

UfoObjectRecord BlankUfoRecord(int position) {
    UfoObjectRecord r{};
    r.Name = "";
    r.Info1 = "";
    r.Info2 = "";
    r.X = position;
    r.Y = position;
    return r;
}

// Must run while the slot still holds its UfoRecord, so DestroyFarspan calls it before freeing the
// slot.
void ReleaseUfoRecord(VGAP32IO& io, const FarspanRecord& slot) {
    const int n = slot.UfoRecord;
    if (n < 1) return;
    UfoObjectRecord record{};
    io.ReadUfo(record, n);
    if (record.ParentId != kFarspanParentId) return;
    io.WriteUfo(BlankUfoRecord(-1), n);
}

UfoObjectRecord PlayerFarspanUfo(const FarspanRecord& slot, const std::string& nearestPlanetName,
                                 int visibilityRange) {
    UfoObjectRecord r{};
    r.Color = 11;
    r.Name = "Farspan";
    r.Info1 = nearestPlanetName;
    r.Info2 = "FS ID:" + NumberText(static_cast<int>(slot.Id)) +
              " Owner:" + NumberText(static_cast<int>(slot.Owner));
    r.X = slot.X;
    r.Y = slot.Y;
    r.Speed = 0;
    r.Heading = 0;
    r.PlanetRange = visibilityRange;
    r.ShipRange = visibilityRange;
    r.Radius = 5;
    r.ParentId = kFarspanParentId;
    return r;
}

UfoObjectRecord AncientFarspanUfo() {
    UfoObjectRecord r{};
    r.Color = 11;
    r.Name = "Ancient Farspan";
    r.Info1 = "Farspan ID: 1";
    r.Info2 = "Builder: Unknown";
    r.X = 2000;
    r.Y = 2000;
    r.Speed = 0;
    r.Heading = 0;
    r.PlanetRange = 5000;
    r.ShipRange = 5000;
    r.Radius = 5;
    r.ParentId = kFarspanParentId;
    return r;
}

void VerifyUfoMirror(LineSink& log, VGAP32IO& io, const FarspanTable& table, const FarspanConfig& config) {
    log.Line("    UFO database contains " + NumberText(static_cast<int>(io.UfoRecordCount())) + " records");
    // Capped so that a larger configured number cannot index past the table.
    const int slots = std::min<int>(config.NumberOfFarspans, kMaxFarspans);
    for (int n = 1; n <= slots; ++n) {
        const FarspanRecord& slot = table[n];
        if (slot.UfoRecord <= 0) continue;
        UfoObjectRecord record{};
        io.ReadUfo(record, slot.UfoRecord);
        if (record.ParentId != kFarspanParentId) {
            FatalAbort(
                log,
                {StopKind::UfoRecordTakenOver,
                 {"    A UFO record containing a Farspan has been", "    over-written by some other program.",
                  "    The offending program uses Parent ID number " +
                      NumberText(static_cast<int>(record.ParentId)),
                  " ", "    NOTE:", "    It is possible that a new game was started without",
                  "    re-initializing the Farspan database.  If this is", "    the case, run FSCONFIG."},
                 "UFO.HST",
                 slot.UfoRecord,
                 n});
        }
        log.Line("    UFO record #" + NumberText(static_cast<int>(slot.UfoRecord)) + " is a Farspan");
        // The name has exactly 15 characters, so whatever follows it in the field is ignored.
        // Player-built farspans keep the range they were built with.
        if (record.Name.Str().compare(0, 15, "Ancient Farspan") == 0) {
            record.PlanetRange = config.VisibilityRange;
            record.ShipRange = config.VisibilityRange;
            io.WriteUfo(record, slot.UfoRecord);
        }
    }
    log.Line("    All Farspans have been found in the UFO database");
}
