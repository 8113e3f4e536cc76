// The access layer to the host's files and the add-on's databases: for each
// file an open, a read and (where the add-on changes the file) a write of one
// record by number, and a close. A missing file is created empty by its open
// (HULLSPEC.DAT excepted, which opens read-only). Reads past the end of a file
// deliver zero bytes and succeed. Each failing operation prints exactly one
// error line and returns false; the caller decides what follows.
#pragma once
#include <cstdint>
#include <string>

#include "core/LineSink.h"
#include "hostio/RecordFile.h"
#include "hostio/Records.h"

class VGAP32IO {
  public:
    // Relative names are looked up from baseDirectory (the process's current
    // directory in a real run).
    VGAP32IO(LineSink& log, std::string baseDirectory);

    // From here on every open is read-only and a missing file stays missing
    // (its open fails with 53): for programs that only look at a game.
    void OpenEveryFileReadOnly() { everyFileReadOnly_ = true; }

    // Each open takes the full DOS-style name, as the driver builds it.
    bool OpenShips(const std::string& fileName) { return Open(ships_, fileName); }
    bool OpenShipXy(const std::string& fileName) { return Open(shipXy_, fileName); }
    bool OpenPlanets(const std::string& fileName) { return Open(planets_, fileName); }
    bool OpenBases(const std::string& fileName) { return Open(bases_, fileName); }
    bool OpenMines(const std::string& fileName) { return Open(mines_, fileName); }
    bool OpenUfos(const std::string& fileName);
    bool OpenPlanetXy(const std::string& fileName) { return Open(planetXy_, fileName); }
    bool OpenPlanetNames(const std::string& fileName) { return Open(planetNames_, fileName); }
    bool OpenHulls(const std::string& fileName) { return Open(hulls_, fileName); }
    bool OpenHostConfig(const std::string& fileName) { return Open(hostConfig_, fileName); }
    bool OpenRaceNames(const std::string& fileName) { return Open(raceNames_, fileName); }
    bool OpenAlienDatabase(const std::string& fileName) { return Open(aliens_, fileName); }
    bool OpenFarspanDatabase(const std::string& fileName) { return Open(farspans_, fileName); }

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
    bool ReadRaceNames(RaceNames& r) const { return raceNames_.ReadBlock(log_, &r); }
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

    const std::string& BaseDirectory() const { return baseDirectory_; }
    std::string Resolve(const std::string& fileName) const;

  private:
    bool Open(RecordFile& file, const std::string& fileName);

    LineSink& log_;
    std::string baseDirectory_;
    bool everyFileReadOnly_ = false;
    RecordFile ships_{"SHIP.HST", sizeof(ShipRecord), 2, false};
    RecordFile shipXy_{"SHIPXY.HST", sizeof(ShipXyRecord), 0, false};
    RecordFile planets_{"PDATA.HST", sizeof(PlanetRecord), 2, false};
    RecordFile bases_{"BDATA.HST", sizeof(BaseRecord), 2, false};
    RecordFile mines_{"MINES.HST", sizeof(MinefieldRecord), 0, false};
    RecordFile ufos_{"UFO.HST", sizeof(UfoObjectRecord), 0, false};
    RecordFile planetXy_{"XYPLAN.DAT", sizeof(PlanetXyRecord), 0, false};
    RecordFile planetNames_{"PLANET.NM", sizeof(PlanetName), 0, false};
    RecordFile hulls_{"HULLSPEC.DAT", sizeof(HullRecord), 0, true};
    RecordFile hostConfig_{"HCONFIG.HST", sizeof(HostConfigBlock), 0, false};
    RecordFile raceNames_{"RACE.NM", sizeof(RaceNames), 0, false};
    RecordFile aliens_{"ALIENSHP.HST", sizeof(AlienShipRecord), 0, false};
    RecordFile farspans_{"FARSPAN.HST", sizeof(FarspanRecord), 0, false};
};
