// FARSPAN.HST shorter than Number of Farspans (missing, empty, or left short
// when the host raised the number without a new game): the slots past its end
// are free slots with Ids of their own, a build there writes its slot, Id
// included, and the status reports and travel codes use those Ids. A file cut
// inside a record stops the run before any change.
#include <gtest/gtest.h>

#include "FarspanGame.h"
#include "data/Databases.h"
#include "turn/Random.h"
#include "turn/Run.h"

namespace {

// Ship n of race at (x, y) with exactly the default costs aboard.
ShipRecord Builder(int n, int race, int x, int y) {
    return CarryingBuildCost(ShipAt(n, race, x, y, "BFS"));
}

std::vector<uint8_t> Bytes(const std::vector<FarspanRecord>& slots) {
    std::vector<uint8_t> bytes;
    for (const FarspanRecord& r : slots) {
        const auto* p = reinterpret_cast<const uint8_t*>(&r);
        bytes.insert(bytes.end(), p, p + sizeof r);
    }
    return bytes;
}

Mail BuiltNotice(int race, int id) {
    return Note(race,
                {"Farspan #" + std::string(" ") + std::to_string(id) + " has been",
                 "constructed and is ready", "for use."},
                false);
}

Mail Status(int race, int id, int x, int y, int used) {
    return Note(race,
                {"Farspan # " + std::to_string(id),
                 "is located at  X:" + std::to_string(x) + " / Y:" + std::to_string(y), "Damage: 0 %",
                 "Number of times used: " + std::to_string(used)},
                false);
}

}  // namespace

TEST(SlotsPastTheEnd, BuildsThereWriteTheirSlotsWithTheirIds) {
    // Builders of races 4 and 5 at (1000, 1000) and (1200, 1000), Number of
    // Farspans 5; FARSPAN.HST missing, empty, or holding the ancient farspan
    // (Id 1) and farspan Id 37 of race 6. The builds take the first slots past
    // the end with the Ids those slots read with, and the file ends after the
    // last one built, whole.
    struct In {
        const char* file;
        std::vector<FarspanRecord> slots;
    };
    const FarspanRecord ancient = MakeFarspan(1, 12, 2000, 2000, 0, 1);
    const FarspanRecord f37 = MakeFarspan(37, 6, 100, 100, 0, 2);
    const TestCase<In, std::vector<FarspanRecord>> cases[] = {
        {{"missing", {}}, {MakeFarspan(1, 4, 1000, 1000, 0, 1), MakeFarspan(2, 5, 1200, 1000, 0, 2)}},
        {{"empty", {}}, {MakeFarspan(1, 4, 1000, 1000, 0, 1), MakeFarspan(2, 5, 1200, 1000, 0, 2)}},
        {{"short", {ancient, f37}},
         {ancient, f37, MakeFarspan(2, 4, 1000, 1000, 0, 3), MakeFarspan(3, 5, 1200, 1000, 0, 4)}},
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        GameDir g;
        FarspanConfig config = TestConfig();
        config.NumberOfFarspans = 5;
        SetUpGame(g, config);
        if (std::string(c.input.file) != "missing")
            GameDir::WriteBytes(g.InGame("FARSPAN.HST"), Bytes(c.input.slots));
        for (const FarspanRecord& r : c.input.slots) g.PutUfo(r.UfoRecord, MakeFarspanUfo(r.X, r.Y, 50));
        g.PutShip(9, Builder(9, 4, 1000, 1000));
        g.PutShip(10, Builder(10, 5, 1200, 1000));
        const TurnResult r = g.RunFarspan();
        EXPECT_EQ(r.exitStatus, 0);
        EXPECT_EQ(Section(r, kBuild),
                  (std::vector<std::string>{
                      "    Ship #9 attempting to build Farspan", "    A Farspan has been built",
                      "    Ship #10 attempting to build Farspan", "    A Farspan has been built"}));
        EXPECT_EQ(GameDir::ReadBytes(g.InGame("FARSPAN.HST")), Bytes(c.expected));
        const FarspanRecord& first = c.expected[c.expected.size() - 2];
        const FarspanRecord& second = c.expected.back();
        std::vector<Mail> mails = {BuiltNotice(4, first.Id), BuiltNotice(5, second.Id)};
        for (const FarspanRecord& f : c.expected)
            if (f.Owner >= 1 && f.Owner <= 11) mails.push_back(Status(f.Owner, f.Id, f.X, f.Y, 0));
        EXPECT_EQ(Mails(g), mails);
    }
}

TEST(SlotsPastTheEnd, TheFreeSlotsBeforeAWrittenSlotAreWrittenWithTheirIds) {
    // Slot 4 of a file of two slots (Ids 1 and 9) written through: slot 3
    // goes before it as the free slot it reads as, Id 2, and slot 4 carries
    // its own Id 3.
    GameDir g;
    FarspanConfig config = TestConfig();
    config.NumberOfFarspans = 6;
    SetUpGame(g, config);
    const std::vector<FarspanRecord> held = {MakeFarspan(1, 12, 2000, 2000, 0, 1), MakeFarspan(9, 0, -1, -1)};
    GameDir::WriteBytes(g.InGame("FARSPAN.HST"), Bytes(held));
    ScriptedRandom random({});
    std::vector<std::string> lines;
    Environment env{g.Root(), [&](const std::string& line) { lines.push_back(line); }, &random, 0};
    ::Run run(env, TurnGameFiles(env, g.GamePath()));
    run.config = config;
    ASSERT_TRUE(run.io.OpenFarspanDatabase());
    LoadFarspans(run.io, run.farspans, run.NumberOfFarspans());
    run.Slot(4).Owner = 7;
    run.Slot(4).X = 300;
    run.Slot(4).Y = 400;
    run.WriteSlot(4);
    run.io.CloseAll();
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("FARSPAN.HST")),
              Bytes({held[0], held[1], MakeFarspan(2, 0, -1, -1), MakeFarspan(3, 7, 300, 400)}));
}

TEST(SlotsPastTheEnd, AFileCutInsideARecordStopsTheRunBeforeAnyChange) {
    // 20 bytes: one slot and a cut one. The run stops after its load line with
    // the abort block, status 1; the builder keeps its cargo, no message is
    // sent and no file changes.
    GameDir g;
    FarspanConfig config = TestConfig();
    config.NumberOfFarspans = 5;
    SetUpGame(g, config);
    std::vector<uint8_t> cut = Bytes({MakeFarspan(1, 12, 2000, 2000, 0, 1)});
    cut.insert(cut.end(), {48, 0, 4, 0, 0xA4, 6});
    GameDir::WriteBytes(g.InGame("FARSPAN.HST"), cut);
    g.PutUfo(1, MakeFarspanUfo(2000, 2000, 50));
    g.PutShip(9, Builder(9, 4, 1000, 1000));
    g.CloseFiles();
    const auto ships = GameDir::ReadBytes(g.InGame("SHIP.HST"));
    const auto ufos = GameDir::ReadBytes(g.InGame("UFO.HST"));
    const TurnResult r = g.RunFarspan();
    EXPECT_EQ(r.exitStatus, 1);
    const auto load = std::find(r.log.begin(), r.log.end(), "Loading Farspans");
    ASSERT_NE(load, r.log.end());
    EXPECT_EQ(
        std::vector<std::string>(load, r.log.end()),
        (std::vector<std::string>{
            "Loading Farspans", "Farspan Error:", "----------------------------",
            "FARSPAN.HST is damaged: 20 bytes is not a whole number of 14-byte records.",
            "Restore FARSPAN.HST from a backup, or cut it to whole records: the farspan in the cut record "
            "is lost.",
            "----------------------------", "Aborting program."}));
    EXPECT_EQ(r.console, r.log);
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("FARSPAN.HST")), cut);
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("SHIP.HST")), ships);
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("UFO.HST")), ufos);
    EXPECT_FALSE(GameDir::Exists(g.InGame("MESS.TMP")));
    EXPECT_FALSE(GameDir::Exists(g.InGame("MESSPNT.TMP")));
}
