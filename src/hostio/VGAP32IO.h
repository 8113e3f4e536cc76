// The access layer to the host's files and the add-on's databases: for each
// file an open, a read and (where the add-on changes the file) a write of one
// record by number, and a close. Only UFO.HST and the add-on's databases are
// created empty by their open when missing; a missing host file fails its open
// with 53, and the files a run only reads open read-only. Reads past the end
// of a file deliver zero bytes and succeed. Each failing operation prints exactly one
// error line and returns false; the caller decides what follows.
#pragma once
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

    bool OpenShips(Where where = Where::GameDirectory) { return Open(ships_, where); }
    bool OpenShipXy(Where where = Where::GameDirectory) { return Open(shipXy_, where); }
    bool OpenPlanets(Where where = Where::GameDirectory) { return Open(planets_, where); }
    bool OpenBases(Where where = Where::GameDirectory) { return Open(bases_, where); }
    bool OpenMines(Where where = Where::GameDirectory) { return Open(mines_, where); }
    bool OpenUfos(Where where = Where::GameDirectory);
    bool OpenPlanetXy(Where where = Where::GameDirectory) { return Open(planetXy_, where); }
    bool OpenPlanetNames(Where where = Where::CurrentDirectory) { return Open(planetNames_, where); }
    bool OpenHulls(Where where = Where::CurrentDirectory) { return Open(hulls_, where); }
    bool OpenHostConfig(Where where = Where::GameDirectory) { return Open(hostConfig_, where); }
    bool OpenRaceNames(Where where = Where::GameDirectory) { return Open(raceNames_, where); }
    bool OpenAlienDatabase(Where where = Where::GameDirectory) { return Open(aliens_, where); }
    bool OpenFarspanDatabase(Where where = Where::GameDirectory) { return Open(farspans_, where); }

    bool ReadShip(ShipRecord& r, int n) const { return ships_.Read(log_, &r, n); }
    bool WriteShip(const ShipRecord& r, int n) const { return ships_.Write(log_, &r, n); }
    bool ReadShipXy(ShipXyRecord& r, int n) const { return shipXy_.Read(log_, &r, n); }
    bool WriteShipXy(const ShipXyRecord& r, int n) const { return shipXy_.Write(log_, &r, n); }
    bool ReadPlanet(PlanetRecord& r, int n) const { return planets_.Read(log_, &r, n); }
    bool WritePlanet(const PlanetRecord& r, int n) const { return planets_.Write(log_, &r, n); }
    bool ReadBase(BaseRecord& r, int n) const { return bases_.Read(log_, &r, n); }
    bool WriteBase(const BaseRecord& r, int n) const { return bases_.Write(log_, &r, n); }
    bool ReadMinefield(MinefieldRecord& r, int n) const { return mines_.Read(log_, &r, n); }
    bool WriteMinefield(const MinefieldRecord& r, int n) const { return mines_.Write(log_, &r, n); }
    bool ReadUfo(UfoObjectRecord& r, int n) const { return ufos_.Read(log_, &r, n); }
    bool WriteUfo(const UfoObjectRecord& r, int n) const { return ufos_.Write(log_, &r, n); }
    bool ReadPlanetXy(PlanetXyRecord& r, int n) const { return planetXy_.Read(log_, &r, n); }
    bool ReadPlanetName(PlanetName& r, int n) const { return planetNames_.Read(log_, &r, n); }
    bool ReadHull(HullRecord& r, int n) const { return hulls_.Read(log_, &r, n); }
    bool ReadHostConfig(HostConfigBlock& r) const { return hostConfig_.ReadBlock(log_, &r); }
    // RACE.NM not opened (found nowhere): blank adjectives, no error.
    bool ReadRaceNames(RaceNames& r) const {
        if (!raceNames_.IsOpen()) {
            r = RaceNames{};
            return true;
        }
        return raceNames_.ReadBlock(log_, &r);
    }
    bool ReadAlienRecord(AlienShipRecord& r, int n) const { return aliens_.Read(log_, &r, n); }
    bool WriteAlienRecord(const AlienShipRecord& r, int n) const { return aliens_.Write(log_, &r, n); }
    bool ReadFarspanRecord(FarspanRecord& r, int n) const { return farspans_.Read(log_, &r, n); }
    bool WriteFarspanRecord(const FarspanRecord& r, int n) const { return farspans_.Write(log_, &r, n); }

    void CloseShips() { ships_.Close(); }
    void CloseShipXy() { shipXy_.Close(); }
    void ClosePlanets() { planets_.Close(); }
    void CloseBases() { bases_.Close(); }
    void CloseMines() { mines_.Close(); }
    void CloseUfos() { ufos_.Close(); }
    void ClosePlanetXy() { planetXy_.Close(); }
    void ClosePlanetNames() { planetNames_.Close(); }
    void CloseHulls() { hulls_.Close(); }
    void CloseRaceNames() { raceNames_.Close(); }
    void CloseAlienDatabase() { aliens_.Close(); }
    void CloseFarspanDatabase() { farspans_.Close(); }
    void CloseAll();

    // Record transfers made through the layer so far (for the benchmark).
    int64_t Transfers() const;

    // Number of records in UFO.HST: its length / 78, rounded to nearest; set
    // by OpenUfos, raised by construction when it appends a record.
    int16_t UfoRecordCount = 0;

    const GameFiles& Files() const { return files_; }

  private:
    bool Open(RecordFile& file, Where where);

    LineSink& log_;
    const GameFiles& files_;
    // A file the run changes opens for reading and writing and must exist
    // (no read-only retry: a write-protected file stops the run at its open,
    // before any change); the files it only reads open read-only and are
    // never created; UFO.HST and the add-on's databases are created when
    // missing.
    static constexpr OpenFor kRead = OpenFor::Read, kChange = OpenFor::ReadWrite, kCreate = OpenFor::Create;
    RecordFile ships_{"SHIP.HST", sizeof(ShipRecord), 2, kChange};
    RecordFile shipXy_{"SHIPXY.HST", sizeof(ShipXyRecord), 0, kChange};
    RecordFile planets_{"PDATA.HST", sizeof(PlanetRecord), 2, kRead};
    RecordFile bases_{"BDATA.HST", sizeof(BaseRecord), 2, kChange};
    RecordFile mines_{"MINES.HST", sizeof(MinefieldRecord), 0, kChange};
    RecordFile ufos_{"UFO.HST", sizeof(UfoObjectRecord), 0, kCreate};
    RecordFile planetXy_{"XYPLAN.DAT", sizeof(PlanetXyRecord), 0, kRead};
    RecordFile planetNames_{"PLANET.NM", sizeof(PlanetName), 0, kRead};
    RecordFile hulls_{"HULLSPEC.DAT", sizeof(HullRecord), 0, kRead};
    RecordFile hostConfig_{"HCONFIG.HST", sizeof(HostConfigBlock), 0, kRead};
    RecordFile raceNames_{"RACE.NM", sizeof(RaceNames), 0, kRead};
    RecordFile aliens_{"ALIENSHP.HST", sizeof(AlienShipRecord), 0, kCreate};
    RecordFile farspans_{"FARSPAN.HST", sizeof(FarspanRecord), 0, kCreate};
};
