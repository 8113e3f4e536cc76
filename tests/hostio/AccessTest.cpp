// The access layer: record positions with and without headers, reads past the
// end, the UFO record count and the uniform error lines.
#include <gtest/gtest.h>

#include <filesystem>

#include "hostio/VGAP32IO.h"
#include "support/GameDir.h"
#include "support/IoFixture.h"

namespace {
// Byte i is (7 * i + 3) mod 256. As 7 is odd, the values repeat only after 256 bytes, so a record
// taken from a slightly wrong offset does not match. A shorter pattern is the start of a longer
// one: Pattern(8) equals the first 8 bytes of Pattern(80).
std::vector<uint8_t> Pattern(size_t n) {
    std::vector<uint8_t> b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + 3);
    return b;
}
}  // namespace

TEST(Access, RecordPositions) {
    IoFixture f;
    const auto ships = Pattern(2 + 500 * 107);
    GameDir::WriteBytes(f.g.InGame("SHIP.HST"), ships);
    // Unlike SHIP.HST with its 2 leading bytes, this file has no header: record n starts at (n -
    // 1) * 8, so record 1 is at byte 0.
    GameDir::WriteBytes(f.g.InGame("SHIPXY.HST"), Pattern(80));
    GameDir::WriteBytes(f.g.InRoot("PLANET.NM"), Pattern(100));
    ASSERT_TRUE(f.io.OpenShips());
    ASSERT_TRUE(f.io.OpenShipXy());
    ASSERT_TRUE(f.io.OpenPlanetNames());
    ShipRecord s{};
    ASSERT_TRUE(f.io.ReadShip(s, 1));
    EXPECT_EQ(std::memcmp(&s, ships.data() + 2, 107), 0);
    ASSERT_TRUE(f.io.ReadShip(s, 500));
    // The last record starts at 2 + 499 * 107 = 53395, and its 107 bytes end exactly at the file's
    // length, 53502.
    EXPECT_EQ(std::memcmp(&s, ships.data() + 2 + 499 * 107, 107), 0);
    ShipXyRecord xy{};
    ASSERT_TRUE(f.io.ReadShipXy(xy, 1));
    EXPECT_EQ(std::memcmp(&xy, Pattern(8).data(), 8), 0);
    PlanetName name{};
    ASSERT_TRUE(f.io.ReadPlanetName(name, 3));
    // Names take 20 bytes each with no header, so name 3 starts at 2 * 20 = 40.
    EXPECT_EQ(std::memcmp(&name, Pattern(100).data() + 40, 20), 0);
    // Read and written back unchanged: the file, header included, is identical.
    ASSERT_TRUE(f.io.ReadShip(s, 17));
    ASSERT_TRUE(f.io.WriteShip(s, 17));
    EXPECT_EQ(GameDir::ReadBytes(f.g.InGame("SHIP.HST")), ships);
    EXPECT_TRUE(f.log.lines.empty());
}

TEST(Access, ReadsPastTheEndDeliverZeros) {
    IoFixture f;
    // The header and only 50 of ship 1's 107 bytes: bytes 0 to 49 of the record come from the
    // file, the rest must be filled with zeros.
    GameDir::WriteBytes(f.g.InGame("SHIP.HST"), std::vector<uint8_t>(2 + 50, 0xEE));
    ASSERT_TRUE(f.io.OpenShips());
    ShipRecord s{};
    ASSERT_TRUE(f.io.ReadShip(s, 1));
    EXPECT_EQ(BytesOf(s)[49], 0xEE);
    EXPECT_EQ(BytesOf(s)[50], 0);
    // This record lies wholly past the end. s still holds ship 1's bytes here, so the read must
    // overwrite them, and it still succeeds.
    ASSERT_TRUE(f.io.ReadShip(s, 400));
    EXPECT_EQ(s.Owner, 0);
    EXPECT_TRUE(f.log.lines.empty());
}

TEST(Access, UfoRecordCountRoundsTheLength) {
    // Records are 78 bytes. 7838 leaves 38 over, less than half a record, and gives 100; 7840
    // leaves 40, more than half, and gives 101.
    const TestCase<int, int> cases[] = {{0, 0}, {7800, 100}, {7838, 100}, {7840, 101}, {78 * 57, 57}};
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        IoFixture f;
        GameDir::WriteBytes(f.g.InGame("UFO.HST"), std::vector<uint8_t>(static_cast<size_t>(c.input), 0));
        ASSERT_TRUE(f.io.OpenUfos());
        EXPECT_EQ(f.io.UfoRecordCount(), c.expected) << c.input;
    }
}

TEST(Access, OpenErrors) {
    // A missing UFO.HST or database in an existing directory is created
    // silently; a missing host file (changed or only read) is error 53 and is
    // not created; a missing directory is error 76; a directory in place of
    // the file is 75.
    IoFixture f;
    EXPECT_TRUE(f.io.OpenUfos());
    EXPECT_TRUE(GameDir::Exists(f.g.InGame("UFO.HST")));
    EXPECT_TRUE(f.io.OpenFarspanDatabase());
    EXPECT_TRUE(GameDir::Exists(f.g.InGame("FARSPAN.HST")));
    std::filesystem::remove(f.g.InGame("SHIP.HST"));
    EXPECT_FALSE(f.io.OpenShips());
    EXPECT_FALSE(GameDir::Exists(f.g.InGame("SHIP.HST")));
    const GameFiles nowhere = f.g.Files("NOWHERE\\");
    // It shares f.log, so its error line falls in sequence between those of f.io.
    VGAP32IO elsewhere{f.log, nowhere};
    EXPECT_FALSE(elsewhere.OpenShipXy());
    std::filesystem::remove(f.g.InGame("PDATA.HST"));
    // Whatever file had this name has to be gone first, as a directory cannot be created over it.
    std::filesystem::create_directory(f.g.InGame("PDATA.HST"));
    EXPECT_FALSE(f.io.OpenPlanets());
    std::filesystem::remove(f.g.InRoot("HULLSPEC.DAT"));
    EXPECT_FALSE(f.io.OpenHulls());
    EXPECT_FALSE(GameDir::Exists(f.g.InRoot("HULLSPEC.DAT")));
    // One line for each failed open, in call order; the two opens that created their file add
    // none.
    EXPECT_EQ(f.log.lines, (std::vector<std::string>{"    ==> ERROR opening SHIP.HST     ERR: 53",
                                                     "    ==> ERROR opening SHIPXY.HST     ERR: 76",
                                                     "    ==> ERROR opening PDATA.HST     ERR: 75",
                                                     "    ==> ERROR opening HULLSPEC.DAT     ERR: 53"}));
}

TEST(Access, ReadWriteErrorLinesNameTheFile) {
    IoFixture f;
    ShipRecord s{};
    EXPECT_FALSE(f.io.ReadShip(s, 1));  // never opened
    EXPECT_FALSE(f.io.WriteFarspanRecord(FarspanRecord{}, 1));
    ASSERT_TRUE(f.io.OpenShips());
    // The file is open by now, so the number is 75 for the record, not 52 for an unopened file.
    EXPECT_FALSE(f.io.ReadShip(s, 0));  // no record 0
    EXPECT_EQ(f.log.lines, (std::vector<std::string>{"    ==> ERROR reading SHIP.HST     ERR: 52",
                                                     "    ==> ERROR writing FARSPAN.HST     ERR: 52",
                                                     "    ==> ERROR reading SHIP.HST     ERR: 75"}));
}
