// The access layer to the host's files and the add-on's databases: for each
// file an open, a read and (where the add-on changes the file) a write of one
// record by number. Only UFO.HST and the add-on's databases are created empty
// by their open when missing; a missing host file fails its open with 53, and
// the files a run only reads open read-only. Reads past the end of a file
// deliver zero bytes and succeed. Each failing operation prints exactly one
// error line. A failed open, and a transfer refused before it reached the file
// (a record number below 1), then return false and the caller decides what
// follows; after a read or write the file system failed the log is told
// (LineSink::AfterFileError), and in a run that throws RunFailed there, so
// false comes back from such a transfer only under a log that goes on.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/LineSink.h"
#include "hostio/RecordFile.h"
#include "hostio/Records.h"

class VGAP32IO {
  public:
    // Every file is looked for through files: in the game directory, or in
    // the current directory where the driver says so.
    VGAP32IO(LineSink& log, const GameFiles& files);
    VGAP32IO(const VGAP32IO&) = delete;
    VGAP32IO& operator=(const VGAP32IO&) = delete;

    bool OpenShips(Where where = Where::GameDirectory) { return Open(ships_, where); }
    bool OpenShipXy(Where where = Where::GameDirectory) { return Open(shipXy_, where); }
    bool OpenPlanets(Where where = Where::GameDirectory) { return Open(planets_, where); }
    // Also counts the records of UFO.HST (UfoRecordCount).
    bool OpenUfos(Where where = Where::GameDirectory);
    bool OpenPlanetXy(Where where = Where::GameDirectory) { return Open(planetXy_, where); }
    bool OpenPlanetNames(Where where = Where::CurrentDirectory) { return Open(planetNames_, where); }
    bool OpenHulls(Where where = Where::CurrentDirectory) { return Open(hulls_, where); }
    bool OpenRaceNames(Where where = Where::GameDirectory) { return Open(raceNames_, where); }
    bool OpenAlienDatabase(Where where = Where::GameDirectory) { return Open(aliens_, where); }
    bool OpenFarspanDatabase(Where where = Where::GameDirectory) { return Open(farspans_, where); }

    bool ReadShip(ShipRecord& r, int n) const { return Reading(ships_, ships_.Read(r, n)); }
    bool WriteShip(const ShipRecord& r, int n) { return Writing(ships_, ships_.Write(r, n)); }
    bool ReadShipXy(ShipXyRecord& r, int n) const { return Reading(shipXy_, shipXy_.Read(r, n)); }
    bool WriteShipXy(const ShipXyRecord& r, int n) { return Writing(shipXy_, shipXy_.Write(r, n)); }
    bool ReadPlanet(PlanetRecord& r, int n) const { return Reading(planets_, planets_.Read(r, n)); }
    bool ReadUfo(UfoObjectRecord& r, int n) const { return Reading(ufos_, ufos_.Read(r, n)); }
    bool WriteUfo(const UfoObjectRecord& r, int n) { return Writing(ufos_, ufos_.Write(r, n)); }
    bool ReadPlanetXy(PlanetXyRecord& r, int n) const { return Reading(planetXy_, planetXy_.Read(r, n)); }
    bool ReadPlanetName(PlanetName& r, int n) const { return Reading(planetNames_, planetNames_.Read(r, n)); }
    bool ReadHull(HullRecord& r, int n) const { return Reading(hulls_, hulls_.Read(r, n)); }
    // The whole block at offset 0; RACE.NM not opened (found nowhere) reads as
    // blank adjectives, without an error.
    bool ReadRaceNames(RaceNames& r) const {
        if (!raceNames_.IsOpen()) {
            r = RaceNames{};
            return true;
        }
        return Reading(raceNames_, raceNames_.Read(r, 1));
    }
    bool ReadAlienRecord(AlienShipRecord& r, int n) const { return Reading(aliens_, aliens_.Read(r, n)); }
    bool WriteAlienRecord(const AlienShipRecord& r, int n) { return Writing(aliens_, aliens_.Write(r, n)); }
    bool ReadFarspanRecord(FarspanRecord& r, int n) const { return Reading(farspans_, farspans_.Read(r, n)); }
    bool WriteFarspanRecord(const FarspanRecord& r, int n) {
        return Writing(farspans_, farspans_.Write(r, n));
    }
    // The length of FARSPAN.HST in bytes, as the run has left it so far.
    bool FarspanDatabaseLength(int64_t& length) const { return Reading(farspans_, farspans_.Size(length)); }

    void CloseAll();

#ifdef FARSPAN_COUNT_TRANSFERS
    // Record transfers made through the layer so far (for the benchmark).
    int64_t Transfers() const;
#endif

    // Number of records in UFO.HST: its length / 78, rounded to nearest, as
    // OpenUfos found it, and one more for each record taken past the end.
    int16_t UfoRecordCount() const {
        return ufoRecordCount_;
    }
    // Takes the record just past the counted end of UFO.HST for a farspan
    // about to be built there: the count grows by one; returns the record's
    // number.
    int TakeUfoRecordPastEnd();

    const GameFiles& Files() const {
        return files_;
    }

  private:
    bool Open(RecordFileBase& file, Where where);
    // The uniform error reports; true when nothing failed.
    bool Reading(const RecordFileBase& file, const FsError& error) const {
        return Report(file, FileFailure::Access::Reading, error);
    }
    bool Writing(const RecordFileBase& file, const FsError& error) const {
        return Report(file, FileFailure::Access::Writing, error);
    }
    bool Report(const RecordFileBase& file, FileFailure::Access access, const FsError& error) const;

    LineSink& log_;
    const GameFiles& files_;
    // A file the run changes opens for reading and writing and must exist
    // (no read-only retry: a write-protected file stops the run at its open,
    // before any change); the files it only reads open read-only and are
    // never created; UFO.HST and the add-on's databases are created when
    // missing.
    static constexpr OpenFor kRead = OpenFor::Read, kChange = OpenFor::ReadWrite, kCreate = OpenFor::Create;
    RecordFile<ShipRecord, Le16> ships_{"SHIP.HST", kChange};
    RecordFile<ShipXyRecord> shipXy_{"SHIPXY.HST", kChange};
    RecordFile<PlanetRecord, Le16> planets_{"PDATA.HST", kRead};
    RecordFile<UfoObjectRecord> ufos_{"UFO.HST", kCreate};
    RecordFile<PlanetXyRecord> planetXy_{"XYPLAN.DAT", kRead};
    RecordFile<PlanetName> planetNames_{"PLANET.NM", kRead};
    RecordFile<HullRecord> hulls_{"HULLSPEC.DAT", kRead};
    RecordFile<RaceNames> raceNames_{"RACE.NM", kRead};
    RecordFile<AlienShipRecord> aliens_{"ALIENSHP.HST", kCreate};
    RecordFile<FarspanRecord> farspans_{"FARSPAN.HST", kCreate};
    // Every file of the run, for closing and counting.
    const std::array<RecordFileBase*, 10> all_{&ships_,       &shipXy_, &planets_,   &ufos_,   &planetXy_,
                                               &planetNames_, &hulls_,  &raceNames_, &aliens_, &farspans_};
    int16_t ufoRecordCount_ = 0;
};
