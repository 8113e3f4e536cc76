// The alien arrival called as the travel phase calls it, after a jump of ship
// 10 onto farspan slot 1 (Id 7, owned by race 4, at 1000,1000): the log, the
// new ship and position records, the alien entry, the notice and the draws.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "AlienRun.h"
#include "aliens/Aliens.h"
#include "core/Abort.h"
#include "farspan/Operations.h"
#include "support/GameDir.h"

namespace {

constexpr int kJumper = 10;

HullRecord MakeHull(const std::string& name, int fuel, int crew, int mass, int cargo, int bays, int launchers,
                    int beams) {
    HullRecord h{};
    h.Name = name;
    h.FuelTank = fuel;
    h.Crew = crew;
    h.Mass = mass;
    h.Cargo = cargo;
    h.FighterBays = bays;
    h.TorpedoLaunchers = launchers;
    h.BeamCount = beams;
    return h;
}

// Farspan slot 1 with the given use count, the jumping ship on it, record 11
// empty, and every hull of the alien table as a launcher-armed hull with a
// large hold.
void SetUpGame(GameDir& g, const FarspanConfig& config, int timesUsed, int farspanOwner = 4) {
    g.WriteConfig(config);
    g.PutFarspan(1, MakeFarspan(7, farspanOwner, 1000, 1000, 0, 0, timesUsed));
    g.PutShip(kJumper, MakeShip(kJumper, 4, 1000, 1000, "F07"));
    g.PutShip(kJumper + 1, ShipRecord{});
    for (int n = 1; n <= 105; ++n)
        g.PutHull(n, MakeHull("Hull " + std::to_string(n), 400, 50, 100, 500, 0, 2, 4));
}

FarspanConfig ChanceTen() {
    FarspanConfig c = GameDir::DefaultConfig();
    c.ChanceOfAlien = 10;
    return c;
}

// Alien roll 1, the hull roll, offsets +1/+1, the beam value, code "!!!".
std::vector<float> Draws(int hullRoll, float beam = 0.0f) {
    return {DrawOf(1, 100), DrawOf(hullRoll, 100), DrawOf(1, 20), DrawOf(1, 20),
            beam,           DrawOf(1, 90),         DrawOf(1, 90), DrawOf(1, 90)};
}

// The arrival as after the jump, with no empty record passed before the jumper.
AlienArrival Arrive(AlienRun& a) {
    return TryAlienArrival(a.run(), 1, kJumper, 0);
}

// The system's files, except that reading one SHIP.HST record fails as a
// failing disk fails: the bytes read as zero and the error comes back.
class UnreadableShip : public FileSystem {
  public:
    explicit UnreadableShip(int record) : offset_(2 + static_cast<int64_t>(record - 1) * 107) {}

    FsError Open(const std::string& path, OpenFor mode, std::unique_ptr<FileHandle>& file) override {
        if (FsError e = system_.Open(path, mode, file)) return e;
        if (path.size() >= 8 && path.compare(path.size() - 8, 8, "SHIP.HST") == 0)
            file = std::make_unique<Handle>(std::move(file), offset_);
        return FsOk();
    }
    FsError Inspect(const std::string& path, EntryInfo& info) override { return system_.Inspect(path, info); }
    FsError List(const std::string& directory, std::vector<std::string>& names) override {
        return system_.List(directory, names);
    }
    FsError Rename(const std::string& from, const std::string& to) override {
        return system_.Rename(from, to);
    }
    FsError Unlink(const std::string& path) override { return system_.Unlink(path); }
    FsError SyncDirectory(const std::string& directory) override { return system_.SyncDirectory(directory); }
    FsError ReadLink(const std::string& path, std::string& target) override {
        return system_.ReadLink(path, target);
    }
    std::string CurrentDirectory() override { return system_.CurrentDirectory(); }

  private:
    class Handle : public FileHandle {
      public:
        Handle(std::unique_ptr<FileHandle> file, int64_t offset) : file_(std::move(file)), offset_(offset) {}
        FsError ReadAt(int64_t offset, void* buffer, size_t n) override {
            if (offset != offset_) return file_->ReadAt(offset, buffer, n);
            std::memset(buffer, 0, n);
            return {DosError::DeviceIo, "Input/output error"};
        }
        FsError WriteAt(int64_t offset, const void* buffer, size_t n) override {
            return file_->WriteAt(offset, buffer, n);
        }
        FsError Size(int64_t& size) override { return file_->Size(size); }
        FsError Resize(int64_t length) override { return file_->Resize(length); }
        FsError Reserve(int64_t offset, int64_t length) override { return file_->Reserve(offset, length); }
        FsError Sync() override { return file_->Sync(); }
        FsError TryLock() override { return file_->TryLock(); }
        FsError QueryLock(LockState& state) override { return file_->QueryLock(state); }

      private:
        std::unique_ptr<FileHandle> file_;
        int64_t offset_;
    };

    FileSystem& system_ = SystemFileSystem();
    int64_t offset_;
};

}  // namespace

TEST(Arrival, BuildsTheWholeShipInTheFirstEmptyRecordAfterTheJumper) {
    // Record 11 is empty but holds another ship's leftovers; the scan marked it.
    // Expected: the complete alien ship there with bytes 37 and 75-104 zero,
    // its position record, entry 1, the 104 notice to race 4, the marks gone.
    GameDir g;
    SetUpGame(g, ChanceTen(), 1);
    g.PutHull(2, MakeHull("Tiny Raider", 260, 10, 30, 20, 0, 2, 1));
    ShipRecord leftover = MakeShip(11, 0, 5, 5, "xyz", 7);
    leftover.Reserved37[0] = 0x55;
    for (uint8_t& b : leftover.Reserved75) b = 0xAA;
    leftover.MissionTarget = 99;
    leftover.Money = 500;
    g.PutShip(11, leftover);

    AlienRun a(g, {DrawOf(3, 100), DrawOf(20, 100), DrawOf(11, 20), DrawOf(10, 20), 0.99f, DrawOf(1, 90),
                   DrawOf(90, 90), DrawOf(45, 90)});
    a.run().ShipFlags[11] = TravelRequest | BuildRequest;
    a.run().TravelTarget[11] = 3;
    const AlienArrival arrival = Arrive(a);

    EXPECT_EQ(a.Lines(),
              (std::vector<std::string>{"Alien Ships are allowed", "    Chance for Alien roll was 3",
                                        "    Alien Hull selected: 2"}));
    EXPECT_EQ(a.DrawsUsed(), 8u);

    ShipRecord expected{};
    expected.Id = 11;
    expected.Owner = 12;
    expected.FriendlyCode = "!zM";
    expected.X = 991;
    expected.Y = 1010;
    expected.EngineType = 9;
    expected.HullType = 2;
    expected.BeamType = 2;
    expected.BeamCount = 1;
    expected.FighterBays = 0;
    expected.TorpedoType = 4;
    expected.Ammunition = 20;
    expected.TorpedoLaunchers = 2;
    expected.Mission = 4;
    expected.Crew = 10;
    expected.Name = "Alien Marauder";
    expected.Cargo[Cargo::Neutronium] = 260;
    EXPECT_EQ(BytesOfRecord(g.Ship(11)), BytesOfRecord(expected));
    EXPECT_EQ(std::string(g.Ship(11).Name.c, 20), "Alien Marauder      ");

    const ShipXyRecord xy = g.ShipXy(11);
    EXPECT_EQ(xy.X, 991);
    EXPECT_EQ(xy.Y, 1010);
    EXPECT_EQ(xy.Owner, 12);
    EXPECT_EQ(xy.Mass, 260 + 20 + 30);

    const AlienShipRecord entry = g.Alien(1);
    EXPECT_EQ(entry.ShipId, 11);
    EXPECT_EQ(entry.TargetX, 991);
    EXPECT_EQ(entry.TargetY, 1010);
    EXPECT_EQ(a.run().aliens[1].ShipId, 11);

    EXPECT_EQ(arrival.record, 11);
    EXPECT_TRUE(arrival.built);
    EXPECT_EQ(a.run().ShipFlags[11], 0);
    EXPECT_EQ(a.run().TravelTarget[11], 0);
    EXPECT_EQ(a.run().AlienShipCount, 0);

    const auto messages = g.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].recipient, 4);
    EXPECT_EQ(messages[0].text,
              "(-a0104)<<< FARSPAN >>>\r\rShip ID# 11 has used\rour Farspan.  Scanners report the\r"
              "ship class type to be\rTiny Raider owned by Aliens!\r");
}

TEST(Arrival, UseCountChoosesTheGroupAndTheHullRollItsRow) {
    // Each case: a fresh game, the destination's count after the jump, the hull
    // roll and the beam value; expected hull, beam type, torpedo type and
    // ammunition (every hull has launchers and a large hold).
    struct In {
        int timesUsed;
        int hullRoll;
        float beam;
    };
    struct Out {
        int hull, beam, torpedo, ammunition;
    };
    const TestCase<In, Out> cases[] = {
        {{1, 1, 0.0f}, {2, 1, 4, 50}},           {{18, 20, 0.99f}, {2, 2, 4, 50}},
        {{18, 21, 0.0f}, {40, 1, 4, 50}},        {{18, 100, 0.0f}, {103, 1, 4, 50}},
        {{19, 1, 0.0f}, {37, 3, 6, 100}},        {{19, 25, 0.99f}, {37, 4, 6, 100}},
        {{19, 31, 0.0f}, {62, 3, 6, 100}},       {{32, 100, 0.0f}, {76, 3, 6, 100}},
        {{33, 1, 0.99f}, {56, 6, 6, 100}},       {{45, 100, 0.0f}, {61, 6, 6, 100}},
        {{46, 100, 0.5f}, {52, 10, 10, 100}},    {{32000, 1, 0.99f}, {19, 10, 10, 100}},
        {{32000, 100, 0.0f}, {52, 10, 10, 100}}, {{-5, 1, 0.0f}, {2, 1, 4, 50}},
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        GameDir g;
        SetUpGame(g, ChanceTen(), c.input.timesUsed);
        AlienRun a(g, Draws(c.input.hullRoll, c.input.beam));
        Arrive(a);
        const ShipRecord s = g.Ship(11);
        const std::string what =
            "used " + std::to_string(c.input.timesUsed) + " roll " + std::to_string(c.input.hullRoll);
        EXPECT_EQ(a.Lines().back(), "    Alien Hull selected: " + std::to_string(c.expected.hull)) << what;
        EXPECT_EQ(s.HullType, c.expected.hull) << what;
        EXPECT_EQ(s.BeamType, c.expected.beam) << what;
        EXPECT_EQ(s.TorpedoType, c.expected.torpedo) << what;
        EXPECT_EQ(s.Ammunition, c.expected.ammunition) << what;
        EXPECT_EQ(a.DrawsUsed(), 8u) << what;
    }
}

TEST(Arrival, GroupTwoRollsWithoutAHullCreateNothing) {
    // Group 2 has no row for rolls 26 to 30: hull 0 is logged and the arrival
    // stops after the hull roll; no file is changed and no notice is sent. The
    // empty record it took (11) is handed back as still empty.
    for (int roll : {26, 30}) {
        GameDir g;
        SetUpGame(g, ChanceTen(), 20);
        AlienRun a(g, Draws(roll));
        const auto ships = GameDir::ReadBytes(g.InGame("SHIP.HST"));
        const auto xy = GameDir::ReadBytes(g.InGame("SHIPXY.HST"));
        const auto aliens = GameDir::ReadBytes(g.InGame("ALIENSHP.HST"));
        const AlienArrival arrival = Arrive(a);
        EXPECT_EQ(a.Lines(),
                  (std::vector<std::string>{"Alien Ships are allowed", "    Chance for Alien roll was 1",
                                            "    Alien Hull selected: 0"}))
            << roll;
        EXPECT_EQ(arrival.record, 11) << roll;
        EXPECT_FALSE(arrival.built) << roll;
        EXPECT_EQ(a.DrawsUsed(), 2u) << roll;
        EXPECT_EQ(GameDir::ReadBytes(g.InGame("SHIP.HST")), ships) << roll;
        EXPECT_EQ(GameDir::ReadBytes(g.InGame("SHIPXY.HST")), xy) << roll;
        EXPECT_EQ(GameDir::ReadBytes(g.InGame("ALIENSHP.HST")), aliens) << roll;
        EXPECT_EQ(a.run().aliens[1].ShipId, 0) << roll;
        EXPECT_TRUE(g.Messages().empty()) << roll;
    }
}

TEST(Arrival, HullWeaponsDecideTorpedoesAndAmmunition) {
    // Group 2 (100 torpedoes of type 6), hull 37 varied: torpedo type only with
    // launchers, ammunition only with launchers or bays and never more than the
    // hold; the position record's mass is fuel + ammunition + hull mass.
    struct In {
        int bays, launchers, cargo;
    };
    struct Out {
        int torpedo, ammunition;
    };
    const TestCase<In, Out> cases[] = {
        {{0, 4, 500}, {6, 100}}, {{0, 4, 30}, {6, 30}}, {{6, 0, 500}, {0, 100}},
        {{6, 0, 10}, {0, 10}},   {{0, 0, 500}, {0, 0}}, {{0, 4, -5}, {6, 0}},
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        GameDir g;
        SetUpGame(g, ChanceTen(), 20);
        g.PutHull(37, MakeHull("Test Hull", 310, 77, 120, c.input.cargo, c.input.bays, c.input.launchers, 3));
        AlienRun a(g, Draws(1));
        Arrive(a);
        const ShipRecord s = g.Ship(11);
        const std::string what = "bays " + std::to_string(c.input.bays) + " launchers " +
                                 std::to_string(c.input.launchers) + " cargo " +
                                 std::to_string(c.input.cargo);
        EXPECT_EQ(s.TorpedoType, c.expected.torpedo) << what;
        EXPECT_EQ(s.Ammunition, c.expected.ammunition) << what;
        EXPECT_EQ(s.FighterBays, c.input.bays) << what;
        EXPECT_EQ(s.TorpedoLaunchers, c.input.launchers) << what;
        EXPECT_EQ(s.BeamCount, 3) << what;
        EXPECT_EQ(s.Crew, 77) << what;
        EXPECT_EQ(s.Cargo[Cargo::Neutronium], 310) << what;
        EXPECT_EQ(g.ShipXy(11).Mass, 310 + c.expected.ammunition + 120) << what;
    }
}

TEST(Arrival, OffsetsLieWithinMinusNineToTenAndPositionsStayIn16Bits) {
    // The x and y draws of 20 (above 10 less 20) around the farspan; a farspan
    // at the map's 16-bit edge gives a clamped position, never a wrapped one.
    struct In {
        int farspanX, farspanY, xDraw, yDraw;
    };
    struct Out {
        int x, y;
    };
    const TestCase<In, Out> cases[] = {
        {{1000, 1000, 1, 20}, {1001, 1000}},
        {{1000, 1000, 10, 11}, {1010, 991}},
        {{1000, 1000, 11, 10}, {991, 1010}},
        {{32765, -32765, 10, 11}, {32767, -32768}},
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        GameDir g;
        SetUpGame(g, ChanceTen(), 1);
        g.PutFarspan(1, MakeFarspan(7, 4, c.input.farspanX, c.input.farspanY, 0, 0, 1));
        AlienRun a(g, {DrawOf(1, 100), DrawOf(1, 100), DrawOf(c.input.xDraw, 20), DrawOf(c.input.yDraw, 20),
                       0.0f, DrawOf(1, 90), DrawOf(1, 90), DrawOf(1, 90)});
        Arrive(a);
        const std::string what =
            "draws " + std::to_string(c.input.xDraw) + "," + std::to_string(c.input.yDraw);
        EXPECT_EQ(g.Ship(11).X, c.expected.x) << what;
        EXPECT_EQ(g.Ship(11).Y, c.expected.y) << what;
        EXPECT_EQ(g.ShipXy(11).X, c.expected.x) << what;
        EXPECT_EQ(g.ShipXy(11).Y, c.expected.y) << what;
        EXPECT_EQ(g.Alien(1).TargetX, c.expected.x) << what;
        EXPECT_EQ(g.Alien(1).TargetY, c.expected.y) << what;
    }
}

TEST(Arrival, ConditionsThatStopTheArrivalEarly) {
    // Each case changes the settings, the scan's alien count or the entries in
    // use; expected: the log lines, the draws taken, and whether record 11
    // became an alien ship.
    struct In {
        const char* name;
        int allow, maxAliens, chance, alienCount, entriesInUse, roll;
    };
    struct Out {
        std::vector<std::string> lines;
        size_t draws;
        bool created;
    };
    const std::string allowed = "Alien Ships are allowed";
    const TestCase<In, Out> cases[] = {
        {{"not allowed", 0, 20, 10, 0, 0, 1}, {{"Alien Ships are >NOT< allowed"}, 0, false}},
        {{"count reached", 1, 3, 10, 3, 0, 1}, {{allowed}, 0, false}},
        {{"count beyond", 1, 3, 10, 5, 0, 1}, {{allowed}, 0, false}},
        {{"no free entry", 1, 2, 10, 0, 2, 1}, {{allowed}, 0, false}},
        {{"chance 0", 1, 20, 0, 0, 0, 1}, {{allowed, "    Chance for Alien roll was 1"}, 1, false}},
        {{"roll above", 1, 20, 5, 0, 0, 6}, {{allowed, "    Chance for Alien roll was 6"}, 1, false}},
        {{"roll equal", 1, 20, 5, 0, 0, 5},
         {{allowed, "    Chance for Alien roll was 5", "    Alien Hull selected: 2"}, 8, true}},
        {{"last entry free", 1, 3, 10, 0, 2, 1},
         {{allowed, "    Chance for Alien roll was 1", "    Alien Hull selected: 2"}, 8, true}},
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        GameDir g;
        FarspanConfig config = GameDir::DefaultConfig();
        config.AllowAlienShips = c.input.allow;
        config.MaxAlienShips = c.input.maxAliens;
        config.ChanceOfAlien = c.input.chance;
        SetUpGame(g, config, 1);
        AlienShipRecord used{};
        for (int k = 1; k <= c.input.entriesInUse; ++k) {
            used.ShipId = 100 + k;
            g.PutAlien(k, used);
        }
        std::vector<float> draws = Draws(1);
        draws[0] = DrawOf(c.input.roll, 100);
        AlienRun a(g, draws);
        a.run().AlienShipCount = static_cast<int16_t>(c.input.alienCount);
        Arrive(a);
        EXPECT_EQ(a.Lines(), c.expected.lines) << c.input.name;
        EXPECT_EQ(a.DrawsUsed(), c.expected.draws) << c.input.name;
        EXPECT_EQ(g.Ship(11).Owner == 12, c.expected.created) << c.input.name;
        EXPECT_EQ(g.Messages().size(), c.expected.created ? 1u : 0u) << c.input.name;
        if (c.expected.created) {
            EXPECT_EQ(g.Alien(c.input.entriesInUse + 1).ShipId, 11) << c.input.name;
        }
    }
}

TEST(Arrival, SearchStartsAtTheJumperAndEachArrivalSearchesAfresh) {
    // Record 5 is empty but lies before the jumper; record 11 belongs to race 3.
    // Expected: the first arrival takes record 12, a second one in the same run
    // record 13 (entries 1 and 2); record 5 is never touched.
    GameDir g;
    SetUpGame(g, ChanceTen(), 1);
    g.PutShip(5, MakeShip(5, 0, 0, 0, "old"));
    g.PutShip(11, MakeShip(11, 3, 20, 20));
    g.PutShip(12, MakeShip(12, 0, 0, 0));
    const auto record5 = BytesOfRecord(g.Ship(5));
    std::vector<float> draws = Draws(1);
    const std::vector<float> second = Draws(21);
    draws.insert(draws.end(), second.begin(), second.end());
    AlienRun a(g, draws);
    EXPECT_EQ(Arrive(a).record, 12);
    EXPECT_EQ(g.Ship(12).Owner, 12);
    EXPECT_EQ(g.Ship(12).Id, 12);
    EXPECT_EQ(Arrive(a).record, 13);
    EXPECT_EQ(g.Ship(13).Owner, 12);
    EXPECT_EQ(g.Ship(13).Id, 13);
    EXPECT_EQ(g.Ship(13).HullType, 40);
    EXPECT_EQ(g.Ship(11).Owner, 3);
    EXPECT_EQ(BytesOfRecord(g.Ship(5)), record5);
    EXPECT_EQ(g.Alien(1).ShipId, 12);
    EXPECT_EQ(g.Alien(2).ShipId, 13);
    EXPECT_EQ(g.Messages().size(), 2u);
}

TEST(Arrival, ARecordThatCannotBeReadStopsTheArrivalBeforeAnyWrite) {
    // Record 11 (empty on disk) cannot be read, record 12 is empty. Expected:
    // the read error line ends the run there; no record is taken, record 11
    // keeps its bytes (it might hold a player's ship) and record 12 stays empty.
    GameDir g;
    SetUpGame(g, ChanceTen(), 1);
    g.PutShip(12, MakeShip(12, 0, 0, 0));
    const auto ships = GameDir::ReadBytes(g.InGame("SHIP.HST"));
    const auto aliens = GameDir::ReadBytes(g.InGame("ALIENSHP.HST"));
    UnreadableShip fileSystem(11);
    AlienRun a(g, Draws(1), fileSystem);
    EXPECT_THROW(Arrive(a), RunFailed);
    EXPECT_EQ(a.Lines(),
              (std::vector<std::string>{"Alien Ships are allowed", "    Chance for Alien roll was 1",
                                        "    ==> ERROR reading SHIP.HST     ERR: 57"}));
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("SHIP.HST")), ships);
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("ALIENSHP.HST")), aliens);
}

TEST(Arrival, ASlotPassedEarlierIsUsedWithoutASearch) {
    // The travel loop passed empty record 3; record 11 is empty too. Record 3
    // holds transfer orders in its reserved bytes. Expected: the alien ship in
    // record 3 with those bytes zero, record 11 untouched.
    GameDir g;
    SetUpGame(g, ChanceTen(), 1);
    ShipRecord empty3 = MakeShip(3, 0, 0, 0);
    empty3.Reserved37[1] = 0x11;
    for (uint8_t& b : empty3.Reserved75) b = 0x77;
    g.PutShip(3, empty3);
    g.PutShip(11, MakeShip(11, 0, 0, 0));
    const auto record11 = BytesOfRecord(g.Ship(11));
    AlienRun a(g, Draws(1));
    const AlienArrival arrival = TryAlienArrival(a.run(), 1, kJumper, 3);
    EXPECT_EQ(arrival.record, 3);
    EXPECT_TRUE(arrival.built);
    const ShipRecord s = g.Ship(3);
    EXPECT_EQ(s.Id, 3);
    EXPECT_EQ(s.Owner, 12);
    EXPECT_EQ(s.Reserved37[0], 0);
    EXPECT_EQ(s.Reserved37[1], 0);
    for (uint8_t b : s.Reserved75) EXPECT_EQ(b, 0);
    EXPECT_EQ(BytesOfRecord(g.Ship(11)), record11);
    EXPECT_EQ(g.Alien(1).ShipId, 3);
}

TEST(Arrival, NoEmptyRecordFromTheJumperOnCreatesNothing) {
    // Records 10 to 500 all belong to players: the roll is logged, then the
    // "no open slot" line; nothing is written and no hull roll is made.
    GameDir g;
    SetUpGame(g, ChanceTen(), 1);
    for (int s = 11; s <= 500; ++s) g.PutShip(s, MakeShip(s, 2, 0, 0));
    AlienRun a(g, Draws(1));
    const auto ships = GameDir::ReadBytes(g.InGame("SHIP.HST"));
    const auto aliens = GameDir::ReadBytes(g.InGame("ALIENSHP.HST"));
    const AlienArrival arrival = Arrive(a);
    EXPECT_EQ(a.Lines(),
              (std::vector<std::string>{"Alien Ships are allowed", "    Chance for Alien roll was 1",
                                        "    ==> No open slot in SHIP.HST for Alien Ship"}));
    EXPECT_EQ(arrival.record, 0);
    EXPECT_FALSE(arrival.built);
    EXPECT_EQ(a.DrawsUsed(), 1u);
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("SHIP.HST")), ships);
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("ALIENSHP.HST")), aliens);
    EXPECT_TRUE(g.Messages().empty());
}

TEST(Arrival, TheAncientFarspansOwnerIsToldNothing) {
    // An alien ship coming through the ancient farspan (race 12): it is created
    // as usual, but no message is written.
    GameDir g;
    SetUpGame(g, ChanceTen(), 1, 12);
    AlienRun a(g, Draws(1));
    Arrive(a);
    EXPECT_EQ(g.Ship(11).Owner, 12);
    EXPECT_FALSE(GameDir::Exists(g.InGame("MESSPNT.TMP")));
}

TEST(Arrival, AHullMissingFromAShortHullFileHasNoNameInTheNotice) {
    // HULLSPEC.DAT ends before hull 2. Expected: the ship is built from the
    // zeros read, and the notice's last line is " owned by Aliens!" alone, with
    // no zero bytes in the message.
    GameDir g;
    SetUpGame(g, ChanceTen(), 1);
    GameDir::WriteBytes(g.InRoot("HULLSPEC.DAT"), {});
    AlienRun a(g, Draws(1));
    Arrive(a);
    EXPECT_EQ(g.Ship(11).HullType, 2);
    EXPECT_EQ(g.Ship(11).Cargo[Cargo::Neutronium], 0);
    const auto messages = g.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              "(-a0104)<<< FARSPAN >>>\r\rShip ID# 11 has used\rour Farspan.  Scanners report the\r"
              "ship class type to be\r owned by Aliens!\r");
}
