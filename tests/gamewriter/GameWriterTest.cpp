// The game writer as the tests use it: records put in place reach the file at
// once, a file removed or replaced between puts is written afresh, whole games
// held in memory come back from disk byte for byte, and scratch directories
// go with everything in them; a table case names its input when it fails.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "gamewriter/DiskRecordFile.h"
#include "gamewriter/GameGenerator.h"
#include "gamewriter/GameImage.h"
#include "gamewriter/TemporaryDirectory.h"
#include "support/GameDir.h"

namespace fsys = std::filesystem;

namespace {

std::vector<uint8_t> ShipFileBytes(const std::vector<ShipRecord>& ships) {
    std::vector<uint8_t> bytes(2, 0);
    for (size_t i = 0; i < ships.size(); ++i) PutRecord(bytes, 2, static_cast<int>(i) + 1, ships[i]);
    return bytes;
}

}  // namespace

TEST(GameWriter, RecordsPutOneAfterAnotherAreInTheFileAtOnce) {
    // Three ships put in a row, read back by another handle with nothing done
    // in between: every byte is there (nothing waits in a buffer).
    GameDir g;
    const std::vector<ShipRecord> ships = {MakeShip(1, 3, 10, 20), MakeShip(2, 4, 30, 40, "F12"),
                                           MakeShip(3, 5, 50, 60, "BFS", 101)};
    for (int n = 1; n <= 3; ++n) g.PutShip(n, ships[static_cast<size_t>(n - 1)]);
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("SHIP.HST")), ShipFileBytes(ships));
}

TEST(GameWriter, AFileRemovedOrReplacedBetweenPutsIsWrittenAfresh) {
    // Ship 1 is put, then SHIP.HST is removed (or replaced by another file),
    // then ship 2 is put: the file at the name holds ship 2, not a file gone.
#ifdef _WIN32
    GTEST_SKIP() << "Linux only: Windows keeps a file that is held open where it is, neither removed nor "
                    "replaced until it is closed";
#endif
    struct Case {
        const char* what;
        bool replace;
    };
    for (const Case c : {Case{"removed", false}, Case{"replaced", true}}) {
        SCOPED_TRACE(c.what);
        GameDir g;
        g.PutShip(1, MakeShip(1, 3, 10, 20));
        const std::string path = g.InGame("SHIP.HST");
        if (c.replace) {
            GameDir::WriteBytes(path + ".new", std::vector<uint8_t>(2, 7));
            fsys::rename(path + ".new", path);
        } else {
            fsys::remove(path);
        }
        const ShipRecord second = MakeShip(2, 4, 30, 40);
        g.PutShip(2, second);
        std::vector<uint8_t> expected = c.replace ? std::vector<uint8_t>(2, 7) : std::vector<uint8_t>(2, 0);
        expected.resize(2 + 107, 0);
        PutRecord(expected, 2, 2, second);
        EXPECT_EQ(GameDir::ReadBytes(path), expected);
    }
}

TEST(GameWriter, GettingARecordOfAMissingFileFailsAndCreatesNothing) {
    GameDir g;
    EXPECT_THROW(g.Farspan(1), std::runtime_error);
    EXPECT_FALSE(GameDir::Exists(g.InGame("FARSPAN.HST")));
    g.PutFarspan(1, MakeFarspan(4, 3, 10, 20));
    EXPECT_THROW(g.Farspan(2), std::runtime_error);  // past the end
    EXPECT_EQ(static_cast<int>(g.Farspan(1).Owner), 3);
}

TEST(GameWriter, AGameImageComesBackFromDiskByteForByte) {
    // Generated games of each size, written out and read back: the same files
    // with the same bytes, and the game directory made even when empty.
    for (const uint64_t seed : {1u, 7u, 42u}) {
        SCOPED_TRACE(seed);
        for (const bool small : {true, false}) {
            GameImage image = small ? GenerateSmallGame(seed).image : GenerateGame(seed).image;
            image.randoms.clear();
            TemporaryDirectory dir;
            image.Materialise(dir.String());
            const GameImage back = GameImage::FromDirectory(dir.String());
            ASSERT_EQ(back.files.size(), image.files.size());
            for (const auto& [path, entry] : image.files) {
                SCOPED_TRACE(path);
                ASSERT_EQ(back.files.count(path), 1u);
                EXPECT_EQ(back.files.at(path).bytes, entry.bytes);
            }
        }
    }
    GameImage empty;
    empty.files.clear();
    TemporaryDirectory dir;
    empty.Materialise(dir.String());
    EXPECT_TRUE(fsys::is_directory(dir.Path() / "GAME"));
}

TEST(GameWriter, ScratchDirectoriesGoWithEverythingInThemButNotWhatTheirLinksName) {
    // A read-only file in a read-only directory goes with the scratch
    // directory; a file outside that a link inside names keeps its mode.
#ifdef _WIN32
    GTEST_SKIP() << "Linux only: symbolic links and POSIX modes";
#endif
    TemporaryDirectory outside;
    const fsys::path kept = outside.Path() / "kept";
    std::ofstream(kept) << "x";
    fsys::permissions(kept, fsys::perms::owner_read);
    fsys::path gone;
    {
        TemporaryDirectory dir("fswtest");
        gone = dir.Path();
        EXPECT_TRUE(fsys::is_directory(gone));
        EXPECT_EQ(gone.filename().string().rfind("fswtest", 0), 0u);
        fsys::create_directory(gone / "sub");
        std::ofstream(gone / "sub" / "file") << "y";
        fsys::create_symlink(kept, gone / "sub" / "link");
        fsys::permissions(gone / "sub" / "file", fsys::perms::owner_read);
        fsys::permissions(gone / "sub", fsys::perms::owner_read | fsys::perms::owner_exec);
    }
    EXPECT_FALSE(fsys::exists(gone));
    EXPECT_TRUE(fsys::exists(kept));
    EXPECT_EQ(fsys::status(kept).permissions(), fsys::perms::owner_read);
}

TEST(GameWriter, OneDefaultConfigurationPassesEveryCheckOfARun) {
    // The default configuration, as the game directory of a test holds it,
    // gets through the run's checks to its end.
    GameDir g;
    g.WriteConfig(GameDir::DefaultConfig());
    EXPECT_EQ(DefaultConfigBytes(), GameDir::ReadBytes(g.InGame("FSCONFIG.HST")));
    const TurnResult r = g.RunFarspan();
    ASSERT_GE(r.log.size(), 2u);
    EXPECT_EQ(r.log[r.log.size() - 2], "Farspan finished.");
}

namespace {

const TestCase<std::string, int> kNamedCase{"FSCONFIG.HST cut to 31", 0};

}  // namespace

TEST(GameWriter, AFailingCheckOfATableCaseNamesTheCaseInput) {
    EXPECT_NONFATAL_FAILURE(
        {
            const auto trace = kNamedCase.Trace();
            ADD_FAILURE() << "checked";
        },
        "case input: \"FSCONFIG.HST cut to 31\"");
}

TEST(GameWriter, GetsAfterAChangeBySomeoneElseSeeTheChange) {
    // A record got, then changed in place by another writer, then got again
    // through the file kept open: the second get sees the change. A file
    // got while read-only and made writable again takes a put.
    GameDir g;
    g.PutShip(1, MakeShip(1, 3, 10, 20));
    EXPECT_EQ(static_cast<int>(g.Ship(1).Owner), 3);
    {
        DiskRecordFile other(g.InGame("SHIP.HST"));
        other.Put(2, 1, MakeShip(1, 7, 10, 20));
    }
    EXPECT_EQ(static_cast<int>(g.Ship(1).Owner), 7);

    fsys::permissions(g.InGame("SHIP.HST"), fsys::perms::owner_read, fsys::perm_options::replace);
    EXPECT_EQ(static_cast<int>(g.Ship(1).Owner), 7);
    fsys::permissions(g.InGame("SHIP.HST"), fsys::perms::owner_read | fsys::perms::owner_write,
                      fsys::perm_options::replace);
    g.PutShip(1, MakeShip(1, 9, 10, 20));
    EXPECT_EQ(static_cast<int>(g.Ship(1).Owner), 9);
}
