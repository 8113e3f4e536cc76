// Temporary game directories for tests: a working directory (where PLANET.NM
// and HULLSPEC.DAT live) with a game directory "GAME" inside, host files set
// record by record, and the results read back as bytes or records.
//
// Records put to or got from the same file one after another go through one
// open of it (the file is kept open until another file's record is put or
// got, anything else of the directory is done, or the file is removed or
// replaced); nothing is buffered, so what a test or run reads next is what was
// put, and a get sees what a run wrote. The things of a game (a ship with its
// position, a farspan with its UFO record, planets, hulls, races) are put in
// place by a GameBuilder (support/GameBuilder.h).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/FarspanConfig.h"
#include "gamewriter/DiskRecordFile.h"
#include "gamewriter/GameImage.h"
#include "gamewriter/GameLayout.h"
#include "gamewriter/TemporaryDirectory.h"
#include "hostio/Records.h"
#include "store/GameFiles.h"
#include "support/TestCase.h"

// The clock of the runs tests make: the time FARSPAN.LST keeps and the texts show.
constexpr const char* kTestRunTime = "2026-12-21 12:34:56";

struct TurnResult {
    int exitStatus = 0;
    std::vector<std::string> console;
    std::vector<std::string> log;     // FARSPAN.LOG split at CR LF
    std::vector<std::string> errors;  // the lines for standard error
};

class GameDir {
  public:
    GameDir();
    ~GameDir();
    GameDir(const GameDir&) = delete;
    GameDir& operator=(const GameDir&) = delete;

    // Native paths, joined by the system's own separator as the programs
    // join them.
#ifdef _WIN32
    static constexpr char kSeparator = '\\';
#else
    static constexpr char kSeparator = '/';
#endif
    const std::string& Root() const {
        return root_;
    }
    std::string GamePath() const {
        return root_ + kSeparator + "GAME";
    }
    std::string InGame(const std::string& name) const {
        return GamePath() + kSeparator + name;
    }
    std::string InRoot(const std::string& name) const {
        return root_ + kSeparator + name;
    }
    // The game directory as the programs name it (from the working directory).
    GameFiles Files(const std::string& gamePath = "GAME\\") const {
        return GameFiles(SystemFileSystem(), root_, gamePath, gamePath);
    }

    // A configuration every check accepts (the editor's defaults, 10 farspans).
    static FarspanConfig DefaultConfig() {
        return ::DefaultConfig();
    }
    void WriteConfig(const FarspanConfig& config);
    // Every file of the game held in memory, written over what the directory
    // holds (the files the image does not name stay as they are).
    void Write(const GameImage& image) const;

    // Whole files.
    static std::vector<uint8_t> ReadBytes(const std::string& path);
    static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
    static bool Exists(const std::string& path);
    // Whether the directory lists an entry spelt exactly so. Where the file
    // system ignores case (Windows), Exists finds ship.hst as SHIP.HST too;
    // the listing tells them apart everywhere.
    static bool Listed(const std::string& directory, const std::string& name);

    // Record n (1-based) of a file with the given header size.
    template <typename R>
    void Put(const std::string& path, int64_t header, int n, const R& record) const {
        FileFor(path, DiskRecordFile::WhenMissing::Create).Put(header, n, record);
    }
    // Throws when the file is missing or ends before the record (and then
    // creates nothing).
    template <typename R>
    R Get(const std::string& path, int64_t header, int n) const {
        return FileFor(path, DiskRecordFile::WhenMissing::Fail).Get<R>(header, n);
    }
    // Closes the file kept open for puts and gets (done by every member but those).
    void CloseFiles() const {
        open_.reset();
    }

    // Typed shortcuts for the game's files.
    void PutShip(int n, const ShipRecord& r) const {
        Put(InGame("SHIP.HST"), 2, n, r);
    }
    ShipRecord Ship(int n) const {
        return Get<ShipRecord>(InGame("SHIP.HST"), 2, n);
    }
    void PutShipXy(int n, const ShipXyRecord& r) const {
        Put(InGame("SHIPXY.HST"), 0, n, r);
    }
    ShipXyRecord ShipXy(int n) const {
        return Get<ShipXyRecord>(InGame("SHIPXY.HST"), 0, n);
    }
    void PutPlanet(int n, const PlanetRecord& r) const {
        Put(InGame("PDATA.HST"), 2, n, r);
    }
    void PutUfo(int n, const UfoObjectRecord& r) const {
        Put(InGame("UFO.HST"), 0, n, r);
    }
    UfoObjectRecord Ufo(int n) const {
        return Get<UfoObjectRecord>(InGame("UFO.HST"), 0, n);
    }
    void PutPlanetXy(int n, const PlanetXyRecord& r) const {
        Put(InGame("XYPLAN.DAT"), 0, n, r);
    }
    void PutHull(int n, const HullRecord& r) const {
        Put(InRoot("HULLSPEC.DAT"), 0, n, r);
    }
    void PutFarspan(int n, const FarspanRecord& r) const {
        Put(InGame("FARSPAN.HST"), 0, n, r);
    }
    FarspanRecord Farspan(int n) const {
        return Get<FarspanRecord>(InGame("FARSPAN.HST"), 0, n);
    }
    void PutAlien(int n, const AlienShipRecord& r) const {
        Put(InGame("ALIENSHP.HST"), 0, n, r);
    }
    AlienShipRecord Alien(int n) const {
        return Get<AlienShipRecord>(InGame("ALIENSHP.HST"), 0, n);
    }

    // Runs the whole turn processor in this process with the scripted random
    // values; the command line is the game directory unless given. A turn
    // the last run processed, the host not run since, is refused unless the
    // mode is Again.
    TurnResult RunFarspan(const std::vector<float>& randoms = {},
                          const std::string* commandLine = nullptr) const {
        return Run(randoms, commandLine, false);
    }
    // The same turn once more (farspan --again).
    TurnResult RunFarspanAgain(const std::vector<float>& randoms = {}) const {
        return Run(randoms, nullptr, true);
    }

    // Messages decoded from MESSPNT.TMP / MESS.TMP: recipient and decoded text.
    struct Message {
        int recipient;
        std::string text;
    };
    std::vector<Message> Messages() const;

    static std::vector<std::string> SplitLines(const std::vector<uint8_t>& bytes);

  private:
    TurnResult Run(const std::vector<float>& randoms, const std::string* commandLine, bool again) const;
    DiskRecordFile& FileFor(const std::string& path, DiskRecordFile::WhenMissing missing) const;
    TemporaryDirectory dir_{"fsgame"};
    std::string root_;
    mutable std::unique_ptr<DiskRecordFile> open_;
};

// A ship record with the given id and owner, at (x, y), everything else zero.
ShipRecord MakeShip(int id, int owner, int x, int y, const std::string& code = "abc", int mission = 0);

// The ship with just what a farspan costs under the configuration in its hold
// (the default one's 1000 neutronium, 150 tritanium, 450 duranium, 1500
// molybdenum, 500 supplies); the rest of it as it was.
ShipRecord CarryingBuildCost(ShipRecord s, const FarspanConfig& config = GameDir::DefaultConfig());

// A farspan slot.
FarspanRecord MakeFarspan(int id, int owner, int x, int y, int damage = 0, int ufoRecord = 0,
                          int timesUsed = 0);

// An alien ship entry naming ship shipId, last sent to (x, y).
AlienShipRecord MakeAlienEntry(int shipId, int x, int y);

// A farspan's UFO record as construction writes it (parent id 101).
UfoObjectRecord MakeFarspanUfo(int x, int y, int range);
