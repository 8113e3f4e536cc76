// Faults around a whole run: a file size limit reached mid-run (writes fail as
// "disk full", 61), a directory standing where a file should be, and every
// file of a busy game cut to 0 bytes, half a record and one record short. Each
// run ends in its defined way, never by a signal, and keeps to its own bytes.
#include <gtest/gtest.h>

#include <algorithm>

#include "ChildProcess.h"
#include "gamewriter/GameImage.h"
#include "support/BusyGame.h"
#include "support/GameBuilder.h"
#include "support/GameDir.h"
#include "testkit/ImageRun.h"
#include "testkit/Ownership.h"

namespace {

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += "\n    " + l;
    return out;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

struct Ending {
    enum Kind { Finished, Aborted, WriterStopped, NoLog } kind;
    std::string line;  // a line the console must hold
};

void ExpectEnding(const ImageRunResult& r, const Ending& expected, const std::string& what) {
    const auto wrong = CheckRunEnding(r);
    EXPECT_TRUE(wrong.empty()) << what << Joined(wrong) << Joined(r.console);
    const auto& c = r.console;
    ASSERT_FALSE(c.empty()) << what;
    switch (expected.kind) {
        case Ending::Finished:
            EXPECT_EQ(r.exitStatus, 0) << what;
            EXPECT_EQ(c.back(), " ") << what << Joined(c);
            break;
        case Ending::Aborted:
            EXPECT_EQ(r.exitStatus, 1) << what;
            EXPECT_EQ(c.back(), "Aborting program.") << what << Joined(c);
            break;
        case Ending::WriterStopped:
            EXPECT_EQ(r.exitStatus, 3) << what;
            break;
        case Ending::NoLog:
            EXPECT_EQ(r.exitStatus, 1) << what;
            EXPECT_EQ(c.size(), 4u) << what;
            break;
    }
    if (!expected.line.empty()) {
        EXPECT_TRUE(Has(c, expected.line)) << what << ": no line '" << expected.line << "'" << Joined(c);
    }
}

}  // namespace

TEST(Faults, TheBusyGameGivesEveryPhaseWork) {
    // The base of the fault tables: undamaged it runs every action and ends
    // normally, touching only owned bytes.
    BusyGame game;
    const GameImage image = game.Image();
    ScratchDir dir;
    const ImageRunResult r = RunImage(image, dir.Path());
    ExpectEnding(r, {Ending::Finished, "Farspan finished."}, "undamaged");
    for (const char* line : {"    Farspan # 3 has been attacked ", "    Farspan ID# 7 has been repaird",
                             "    Farspan travel successful", "    Alien Hull selected: 62",
                             "    A Farspan has been built", "    Ship # 2 on course to planet # 1"})
        EXPECT_TRUE(Has(r.console, line)) << line << Joined(r.console);
    const auto breaches = CheckOwnership(image, dir.Path());
    EXPECT_TRUE(breaches.empty()) << Joined(breaches);
}

TEST(Faults, EveryFileCutToEveryInterestingLength) {
    // Each file of the busy game cut to 0 bytes, to half its first record, and
    // to one record short. Cut farspan UFO records read as taken over (the run
    // aborts); a configuration without its costs is bad; FARSPAN.HST cut inside
    // a record stops the run; everything else is read as zeros past the end (a
    // farspan slot as a free slot with an Id of its own) and the run finishes.
    struct Cut {
        const char* path;
        int64_t length;
    };
    BusyGame game;
    const GameImage base = game.Image();
    const Ending finished{Ending::Finished, "Farspan finished."};
    const Ending ufoTaken{Ending::Aborted, "    The offending program uses Parent ID number  0"};
    const Ending badCosts{Ending::Aborted, "  Config Item 11 is bad."};
    std::vector<TestCase<Cut, Ending>> cases;
    for (const GameFileLayout& f : kGameFiles) {
        const auto it = base.files.find(f.path);
        if (it == base.files.end()) continue;
        const auto size = static_cast<int64_t>(it->second.bytes.size());
        for (int64_t length :
             {int64_t{0}, std::min(size, f.header + f.unit / 2), std::max<int64_t>(0, size - f.unit)}) {
            Ending e = finished;
            if (std::string(f.path) == "GAME/UFO.HST") e = ufoTaken;
            if (std::string(f.path) == "GAME/FSCONFIG.HST") e = badCosts;
            if (std::string(f.path) == "GAME/FARSPAN.HST" && length % f.unit != 0)
                e = {Ending::Aborted, "FARSPAN.HST is damaged: " + std::to_string(length) +
                                          " bytes is not a whole number of 14-byte records."};
            cases.push_back({{f.path, length}, e});
        }
    }
    // Only the high byte of SuppliesCost missing: 500 reads as 244, still good.
    cases.push_back({{"GAME/FSCONFIG.HST", 31}, finished});
    ASSERT_GE(cases.size(), 37u);
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        GameImage image = base;
        std::vector<uint8_t>& bytes = image.files[c.input.path].bytes;
        const int64_t length = c.input.length;
        bytes.resize(static_cast<size_t>(length));
        const std::string what = std::string(c.input.path) + " cut to " + std::to_string(length);
        ScratchDir dir;
        const ImageRunResult r = RunImage(image, dir.Path());
        ExpectEnding(r, c.expected, what);
        OwnershipOptions options;
        options.soundMessageFiles = true;
        const auto breaches = CheckOwnership(image, dir.Path(), options);
        EXPECT_TRUE(breaches.empty()) << what << Joined(breaches);
    }
}

TEST(Faults, ADirectoryInPlaceOfAFile) {
    // A directory where the run expects a file: the open line with error 75 and
    // the abort block for the files the driver opens, the message files among
    // them; the reader's error block for the configuration; the console lines
    // for the log. Nothing is changed.
    BusyGame game;
    const GameImage base = game.Image();
    auto opened = [](const char* file) {
        return Ending{Ending::Aborted, std::string("    ==> ERROR opening ") + file + "     ERR: 75"};
    };
    const TestCase<std::string, Ending> cases[] = {
        {"GAME/SHIP.HST", opened("SHIP.HST")},
        {"GAME/UFO.HST", opened("UFO.HST")},
        {"GAME/XYPLAN.DAT", opened("XYPLAN.DAT")},
        {"PLANET.NM", {Ending::Aborted, "Unable to open 'PLANET.NM'"}},
        {"HULLSPEC.DAT", {Ending::Aborted, "Unable to open 'HULLSPEC.DAT'"}},
        {"GAME/SHIPXY.HST", opened("SHIPXY.HST")},
        {"GAME/ALIENSHP.HST", opened("ALIENSHP.HST")},
        {"GAME/FARSPAN.HST", {Ending::Aborted, "Unable to open 'GAME\\FARSPAN.HST'"}},
        {"GAME/PDATA.HST", opened("PDATA.HST")},
        {"GAME/RACE.NM", {Ending::Aborted, "Unable to open 'GAME\\RACE.NM'"}},
        {"GAME/FSCONFIG.HST", {Ending::Aborted, "       Err: 75"}},
        {"GAME/FARSPAN.LOG", {Ending::NoLog, "    Path being processed: GAME\\FARSPAN.LOG"}},
        {"GAME/MESSPNT.TMP", opened("MESSPNT.TMP")},
        {"GAME/MESS.TMP", opened("MESS.TMP")},
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        GameImage image = base;
        ImageEntry& e = image.files[c.input];
        e.directory = true;
        e.bytes.clear();
        ScratchDir dir;
        image.Materialise(dir.Path());
        const GameImage before = GameImage::FromDirectory(dir.Path());
        const ImageRunResult r = RunDirectory(dir.Path(), image.randoms);
        ExpectEnding(r, c.expected, c.input);
        if (c.expected.kind == Ending::Aborted && c.input != "GAME/FSCONFIG.HST") {
            // The open line is followed by the whole abort block.
            const auto& con = r.console;
            ASSERT_GE(con.size(), 6u);
            EXPECT_EQ(std::vector<std::string>(con.end() - 5, con.end() - 2),
                      (std::vector<std::string>{"Farspan Error:", "----------------------------",
                                                con[con.size() - 3]}));
            EXPECT_EQ(con[con.size() - 3].rfind("Unable to open '", 0), 0u) << Joined(con);
        }
        OwnershipOptions options;
        options.soundMessageFiles = true;
        const auto breaches = CheckOwnership(before, dir.Path(), options);
        EXPECT_TRUE(breaches.empty()) << c.input << Joined(breaches);
        if (c.expected.kind == Ending::Aborted || c.expected.kind == Ending::NoLog) {
            // Stopped before any phase: every file as it was.
            for (const auto& [path, entry] : before.files) {
                const DiskEntry now = ReadDiskEntry(dir.Path(), path);
                if (path == "GAME/FARSPAN.LOG") continue;
                EXPECT_EQ(now.bytes, entry.bytes) << c.input << ": " << path;
            }
        }
    }
}

TEST(Faults, AUfoRecordAppendedPastTheSizeLimit) {
    // 57 UFO records, none free, and a ship building a farspan: its new record
    // 58 would end at byte 4524, but the file may not grow past 4485. The write
    // line with error 61 is printed when the run commits, and the run is
    // undone: no slot names a record that was never written.
    GameDir g;
    g.WriteConfig(GameDir::DefaultConfig());
    UfoObjectRecord taken{};
    taken.Color = 4;
    taken.ParentId = 9;
    for (int n = 1; n <= 57; ++n) g.PutUfo(n, taken);
    ShipRecord builder = CarryingBuildCost(MakeShip(1, 4, 3000, 100, "BFS"));
    g.PutShip(1, builder);
    GameBuilder(g).PlanetsFarAway(500);
    const ChildOutcome child = RunTurnInChild(g.Root(), {}, 57 * 78 + 39);
    ASSERT_TRUE(child.exited) << "ended by signal " << child.signal;
    EXPECT_EQ(child.exitStatus, 3);
    EXPECT_TRUE(Has(child.console, "    ==> ERROR writing UFO.HST     ERR: 61")) << Joined(child.console);
    ASSERT_GE(child.console.size(), 3u);
    EXPECT_EQ(child.console[child.console.size() - 3], "No file of the game was changed.");
    EXPECT_EQ(child.console.back(), "Aborting program.");
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("UFO.HST")).size(), 57u * 78u);
    EXPECT_FALSE(GameDir::Exists(g.InGame("FARSPAN.HST")));
    EXPECT_EQ(g.Ship(1).Cargo[Cargo::Neutronium], 1000);
}

TEST(Faults, MessageTextPastTheSizeLimitStopsTheRun) {
    // The host's MESS.TMP already fills the limit: the first message of the run
    // (the attack notice) cannot be written. The run meets it when it commits:
    // the write line, the abort block, exit status 3; both files are as the
    // host left them.
    BusyGame game;
    GameDir::WriteBytes(game.g.InGame("MESSPNT.TMP"), {1, 0, 1, 0, 1, 0, 0, 0, 0x70, 0x17});
    GameDir::WriteBytes(game.g.InGame("MESS.TMP"), std::vector<uint8_t>(6000, 77));
    const auto pointersBefore = GameDir::ReadBytes(game.g.InGame("MESSPNT.TMP"));
    // Keep the other host files under the limit so only the message fails.
    const ChildOutcome child = RunTurnInChild(game.g.Root(), game.randoms, 6000);
    ASSERT_TRUE(child.exited) << "ended by signal " << child.signal;
    EXPECT_EQ(child.exitStatus, 3);
    ASSERT_FALSE(child.console.empty());
    EXPECT_TRUE(Has(child.console, "    ==> ERROR writing MESS.TMP     ERR: 61")) << Joined(child.console);
    EXPECT_EQ(child.console.back(), "Aborting program.");
    EXPECT_EQ(GameDir::ReadBytes(game.g.InGame("MESSPNT.TMP")), pointersBefore);
    EXPECT_EQ(GameDir::ReadBytes(game.g.InGame("MESS.TMP")), std::vector<uint8_t>(6000, 77));
}

TEST(Faults, EverySizeLimitEndsTheRunInADefinedWay) {
    // The busy game under file size limits from 0 bytes up to past the size of
    // every file the run writes: some writes fail with 61, the log is cut off.
    // Never a signal; the run finishes, aborts or stops in the writer; and
    // only owned bytes change (a write cut part way may end inside a record).
    BusyGame game;
    const GameImage image = game.Image();
    for (int64_t limit = 0; limit <= 5200; limit += limit < 800 ? 3 : 37) {
        ScratchDir dir;
        image.Materialise(dir.Path());
        const ChildOutcome child = RunTurnInChild(dir.Path(), image.randoms, limit);
        ASSERT_TRUE(child.exited) << "limit " << limit << ": ended by signal " << child.signal;
        ImageRunResult r;
        r.exitStatus = child.exitStatus;
        r.console = child.console;
        const auto wrong = CheckRunEnding(r);
        EXPECT_TRUE(wrong.empty()) << "limit " << limit << Joined(wrong) << Joined(r.console);
        OwnershipOptions options;
        options.wholeRecordGrowth = false;
        options.soundMessageFiles = true;
        const auto breaches = CheckOwnership(image, dir.Path(), options);
        EXPECT_TRUE(breaches.empty()) << "limit " << limit << Joined(breaches);
    }
}

TEST(Faults, AnAlienEntryBeyondTheShipsIsFreed) {
    // A damaged ALIENSHP.HST names ship 501, and SHIP.HST is long enough to
    // hold a record 501 owned by the aliens; ship 1 is a real alien ship, so
    // the movement and restocking phases run. Expected: the entry is freed by
    // the check like one whose record is empty, and record 501 is never
    // written.
    GameImage image;
    image.files["GAME/FSCONFIG.HST"].bytes = DefaultConfigBytes();
    image.files["HULLSPEC.DAT"].bytes = std::vector<uint8_t>(60 * 10, 1);
    std::vector<uint8_t> ships(2 + 501 * 107, 0);
    auto put16 = [&](size_t at, int v) {
        ships[at] = static_cast<uint8_t>(v & 0xFF);
        ships[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
    };
    put16(2, 1);  // ship 1: Id 1, owner 12
    put16(4, 12);
    put16(2 + 500 * 107, 501);  // record 501: Id 501, owner 12, hull 3
    put16(2 + 500 * 107 + 2, 12);
    put16(2 + 500 * 107 + 19, 3);
    image.files["GAME/SHIP.HST"].bytes = ships;
    for (const char* name : {"GAME/SHIPXY.HST", "GAME/PDATA.HST", "GAME/XYPLAN.DAT", "PLANET.NM"})
        image.files[name].bytes = {};
    image.files["GAME/ALIENSHP.HST"].bytes = {0xF5, 0x01, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    ScratchDir dir;
    const ImageRunResult r = RunImage(image, dir.Path());
    ExpectEnding(r, {Ending::Finished, "Processing active alien ships"}, "entry 501");
    const auto& c = r.console;
    const auto at = std::find(c.begin(), c.end(), "    Expected to find Alien Ship in record # 501");
    ASSERT_NE(at, c.end()) << Joined(c);
    ASSERT_LT(at + 2, c.end());
    EXPECT_EQ(*(at + 1), "    It appears the ship was destroyed in combat.");
    EXPECT_EQ(*(at + 2), "    Removing entry in Alien Ship database");
    EXPECT_TRUE(Has(c, "    Ship record # 1 is an Alien Ship"));
    const auto after = ReadDiskEntry(dir.Path(), "GAME/SHIP.HST").bytes;
    ASSERT_EQ(after.size(), ships.size());
    EXPECT_TRUE(std::equal(ships.begin() + 2 + 500 * 107, ships.end(), after.begin() + 2 + 500 * 107));
    const auto aliens = ReadDiskEntry(dir.Path(), "GAME/ALIENSHP.HST").bytes;
    EXPECT_EQ(aliens[0], 0);
    EXPECT_EQ(aliens[1], 0);
    const auto breaches = CheckOwnership(image, dir.Path());
    EXPECT_TRUE(breaches.empty()) << Joined(breaches);
}
