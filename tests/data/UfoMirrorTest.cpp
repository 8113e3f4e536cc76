// The UFO mirror's check at the start of a run, the search for a free record,
// the release of a record, and the write-through of database records.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/UfoMirror.h"
#include "support/GameDir.h"
#include "support/IoFixture.h"

namespace {

// Returns the lines strictly between the first from and the first to after it, both markers left
// out. A marker that is not in the log gives the single line <missing>, so a section that was
// never logged can't pass for an empty one. The two markers must differ: the search for to starts
// on the from line itself, and equal texts would give a range that ends before it begins.
std::vector<std::string> Between(const std::vector<std::string>& log, const std::string& from,
                                 const std::string& to) {
    auto a = std::find(log.begin(), log.end(), from);
    auto b = std::find(a, log.end(), to);
    if (a == log.end() || b == log.end()) return {"<missing>"};
    return std::vector<std::string>(a + 1, b);
}

}  // namespace

// Three blank UFO records and no farspan put in any slot: the blank records are counted, but none
// is reported as a farspan, and the closing line still appears.
TEST(UfoMirror, NoFarspanLogsCountAndFoundLineOnly) {
    GameDir g;
    g.WriteConfig(GameDir::DefaultConfig());
    for (int n = 1; n <= 3; ++n) g.PutUfo(n, UfoObjectRecord{});
    TurnResult r = g.RunFarspan();
    EXPECT_EQ(Between(r.log, "Verifying Farspans with UFO database", "Loading Alien Ships"),
              (std::vector<std::string>{"    UFO database contains  3 records",
                                        "    All Farspans have been found in the UFO database"}));
}

TEST(UfoMirror, TakenOverRecordEndsTheRun) {
    // Slot 2's record carries parent id 0 (another program released it); a
    // record beyond the end of the file reads the same way.
    for (int ufoRecord : {2, 9}) {
        // Each pass needs a game directory of its own, since the run writes into it. Slot 1 is
        // sound in both passes, so the log must first confirm record 1 and only then report slot
        // 2.
        GameDir g;
        g.WriteConfig(GameDir::DefaultConfig());
        g.PutUfo(1, MakeFarspanUfo(10, 10, 50));
        g.PutUfo(2, UfoObjectRecord{});
        g.PutFarspan(1, MakeFarspan(1, 3, 10, 10, 0, 1));
        g.PutFarspan(2, MakeFarspan(5, 4, 20, 20, 0, ufoRecord));
        TurnResult r = g.RunFarspan();
        EXPECT_EQ(r.exitStatus, 1);
        EXPECT_EQ(
            Between(r.log, "Verifying Farspans with UFO database", "Aborting program."),
            (std::vector<std::string>{
                "    UFO database contains  2 records", "    UFO record # 1 is a Farspan",
                "Farspan Error:", "----------------------------",
                "    A UFO record containing a Farspan has been", "    over-written by some other program.",
                "    The offending program uses Parent ID number  0", " ",
                "    NOTE:", "    It is possible that a new game was started without",
                "    re-initializing the Farspan database.  If this is", "    the case, run FSCONFIG.",
                "----------------------------"}));
        EXPECT_EQ(r.log.back(), "Aborting program.");
        // Two records of 78 bytes, as before the run: asking for record 9 must not lengthen the
        // file.
        EXPECT_EQ(GameDir::ReadBytes(g.InGame("UFO.HST")).size(), 2u * 78u);
    }
}

TEST(UfoMirror, AncientFarspanFollowsTheVisibilityRange) {
    // Built under range 300: the player's farspan keeps 300, the ancient one
    // takes the configured 450.
    GameDir g;
    FarspanConfig c = GameDir::DefaultConfig();
    c.VisibilityRange = 450;
    g.WriteConfig(c);
    // The ancient record is set back to 300 by hand, so that a change to the configured 450 shows
    // up in the file.
    UfoObjectRecord ancient = AncientFarspanUfo();
    ancient.PlanetRange = 300;
    ancient.ShipRange = 300;
    g.PutUfo(1, ancient);
    g.PutUfo(2, MakeFarspanUfo(100, 100, 300));
    g.PutFarspan(1, MakeFarspan(1, 12, 2000, 2000, 0, 1));
    g.PutFarspan(2, MakeFarspan(7, 3, 100, 100, 0, 2));
    const auto before = GameDir::ReadBytes(g.InGame("UFO.HST"));
    TurnResult r = g.RunFarspan();
    EXPECT_EQ(Between(r.log, "Verifying Farspans with UFO database", "Loading Alien Ships"),
              (std::vector<std::string>{"    UFO database contains  2 records",
                                        "    UFO record # 1 is a Farspan", "    UFO record # 2 is a Farspan",
                                        "    All Farspans have been found in the UFO database"}));
    EXPECT_EQ(g.Ufo(1).PlanetRange, 450);
    EXPECT_EQ(g.Ufo(1).ShipRange, 450);
    // The player's farspan keeps the range it was built with, although the configuration now says
    // 450.
    EXPECT_EQ(g.Ufo(2).PlanetRange, 300);
    auto after = GameDir::ReadBytes(g.InGame("UFO.HST"));
    // Only the two range words of record 1 changed.
    for (size_t i = 0; i < after.size(); ++i) {
        // Records are 78 bytes long, so bytes 70 to 73 lie in record 1 and hold its two 16-bit
        // ranges. The same words of record 2 start at byte 148 and are still compared.
        if (i >= 70 && i < 74) continue;
        EXPECT_EQ(after[i], before[i]) << "byte " << i;
    }
}

TEST(UfoMirror, FreeRecordSearch) {
    struct In {
        int records;
        int firstFree;  // 0: none free
    };
    // With 57 used records the search appends number 58, and an empty file gives 1. A used-up file
    // of 100 or 120 records gives 0, as nothing is appended past 100, while a free record 100 is
    // still found in the longer file.
    const TestCase<In, int> cases[] = {{{57, 0}, 58}, {{57, 9}, 9},      {{100, 0}, 0},
                                       {{120, 0}, 0}, {{120, 100}, 100}, {{0, 0}, 1}};
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        IoFixture f;
        for (int n = 1; n <= c.input.records; ++n) {
            UfoObjectRecord u = MakeFarspanUfo(n, n, 10);
            // Every record, the free one included, carries a foreign parent id, so only the colour
            // 0 set below can mark a record as free.
            u.ParentId = 7;
            if (n == c.input.firstFree) u.Color = 0;
            f.g.PutUfo(n, u);
        }
        ASSERT_TRUE(f.io.OpenUfos());
        EXPECT_EQ(FindFreeUfoRecord(f.io), c.expected) << c.input.records << "/" << c.input.firstFree;
        // A result past the old end means the search itself has lengthened the file: after 57
        // records and a result of 58, the count must already be 58.
        if (c.expected > c.input.records) {
            EXPECT_EQ(f.io.UfoRecordCount(), c.expected);
        }
        EXPECT_TRUE(f.log.lines.empty());
    }
}

// Both records hold the same farspan data and differ only in the parent id, so that id alone must
// decide which one is blanked.
TEST(UfoMirror, ReleaseBlanksOnlyOurOwnRecords) {
    IoFixture f;
    f.g.PutUfo(1, MakeFarspanUfo(5, 6, 50));
    UfoObjectRecord foreign = MakeFarspanUfo(5, 6, 50);
    foreign.ParentId = 55;
    f.g.PutUfo(2, foreign);
    ASSERT_TRUE(f.io.OpenUfos());
    ReleaseUfoRecord(f.io, MakeFarspan(3, 2, 5, 6, 0, 1));
    ReleaseUfoRecord(f.io, MakeFarspan(4, 2, 5, 6, 0, 2));
    ReleaseUfoRecord(f.io, MakeFarspan(4, 2, 5, 6, 0, 0));  // no record: nothing read or written
    const UfoObjectRecord released = f.g.Ufo(1);
    EXPECT_EQ(released.Color, 0);
    // Released texts are 20 spaces, not zero bytes, and the position is -1 rather than 0.
    EXPECT_EQ(released.Name.Str(), std::string(20, ' '));
    EXPECT_EQ(released.Info1.Str(), std::string(20, ' '));
    EXPECT_EQ(released.Info2.Str(), std::string(20, ' '));
    EXPECT_EQ(released.X, -1);
    EXPECT_EQ(released.Y, -1);
    for (int16_t w : {released.Speed.Get(), released.Heading.Get(), released.PlanetRange.Get(),
                      released.ShipRange.Get(), released.Radius.Get(), released.ParentId.Get()})
        EXPECT_EQ(w, 0);
    const auto second = f.g.Ufo(2);
    // Compares the whole record, so a change to any field of the foreign one fails the test.
    EXPECT_EQ(std::memcmp(&second, &foreign, sizeof foreign), 0);
    // Still two records of 78 bytes: a release blanks a record in place and neither removes nor
    // adds one.
    EXPECT_EQ(GameDir::ReadBytes(f.g.InGame("UFO.HST")).size(), 156u);
}

// The line fills its 20-character field with trailing spaces: one-digit numbers leave three of
// them, two-digit numbers leave one.
TEST(UfoMirror, SecondInfoLineOfAFarspan) {
    EXPECT_EQ(PlayerFarspanUfo(MakeFarspan(7, 3, 1, 1), "Vega", 50).Info2.Str(), "FS ID: 7 Owner: 3   ");
    EXPECT_EQ(PlayerFarspanUfo(MakeFarspan(40, 11, 1, 1), "Vega", 50).Info2.Str(), "FS ID: 40 Owner: 11 ");
}

TEST(Databases, WriteThroughTouchesOnlyItsOwnBytes) {
    // Writing farspan slot 3 and alien entry 4 changes exactly 14 and 6 bytes.
    IoFixture f;
    // Ten slots of 14 bytes and twenty entries of 6, each file filled with one value so that a
    // stray write stands out.
    GameDir::WriteBytes(f.g.InGame("FARSPAN.HST"), std::vector<uint8_t>(140, 0xAB));
    GameDir::WriteBytes(f.g.InGame("ALIENSHP.HST"), std::vector<uint8_t>(120, 0xCD));
    ASSERT_TRUE(f.io.OpenFarspanDatabase());
    ASSERT_TRUE(f.io.OpenAlienDatabase());
    const FarspanRecord slot = MakeFarspan(9, 2, 300, 400, 5, 6, 7);
    ASSERT_TRUE(f.io.WriteFarspanRecord(slot, 3));
    AlienShipRecord alien{};
    alien.ShipId = 17;
    alien.TargetX = 1;
    alien.TargetY = 2;
    ASSERT_TRUE(f.io.WriteAlienRecord(alien, 4));
    const auto fs = GameDir::ReadBytes(f.g.InGame("FARSPAN.HST"));
    const auto al = GameDir::ReadBytes(f.g.InGame("ALIENSHP.HST"));
    ASSERT_EQ(fs.size(), 140u);
    ASSERT_EQ(al.size(), 120u);
    for (size_t i = 0; i < fs.size(); ++i)
        if (i < 28 || i >= 42) {
            EXPECT_EQ(fs[i], 0xAB) << i;
        }
    // The bytes in the file must equal the record's bytes in memory, so its layout has to stay
    // exactly 14 bytes without padding.
    EXPECT_EQ(std::memcmp(fs.data() + 28, &slot, 14), 0);
    for (size_t i = 0; i < al.size(); ++i)
        if (i < 18 || i >= 24) {
            EXPECT_EQ(al[i], 0xCD) << i;
        }
    EXPECT_EQ(std::memcmp(al.data() + 18, &alien, 6), 0);
}
