// The checks: each with the smallest game that shows it, the line that names
// its fix, the exit status and the last line, which gives the reason a run
// would stop for.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "StatusGame.h"
#include "store/GameLock.h"
#include "store/LastRun.h"

namespace {

struct Case {
    const char* name;
    std::function<void(StatusGame&)> setUp;
    std::vector<std::string> checks;  // the Checks section
    int status;
    std::string last;  // the report's last line
};

void Expect(const Case& c) {
    SCOPED_TRACE(c.name);
    StatusGame game;
    c.setUp(game);
    const auto out = game.Status();
    const auto lines = game.Lines(out);
    EXPECT_EQ(SectionOf(lines, "Checks"), c.checks) << game.Text(out);
    EXPECT_EQ(out.status, c.status);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), c.last);
}

const char* const kCompletes = "The next run would complete.";

}  // namespace

TEST(Checks, AGoodGameHasNothingToSay) {
    // The prepared game without orders: all good, exit 0.
    Expect({"good", [](StatusGame&) {}, {"    all good"}, 0, kCompletes});
}

TEST(Checks, FilesMissingOrNotRegularStopTheRunAndNameTheFix) {
    // A file the run needs, missing, in two spellings, or with a directory
    // or FIFO in its place: the next run stops, and the check says what to
    // put there.
    const Case cases[] = {
        {"no FSCONFIG.HST",
         [](StatusGame& g) { std::filesystem::remove(g.g.InGame("FSCONFIG.HST")); },
         {"    STOP FSCONFIG.HST is missing (ROOT/GAME/FSCONFIG.HST): run fsconfig for this game to write "
          "the "
          "rules"},
         1,
         "The next run would stop: FSCONFIG.HST is missing (ROOT/GAME/FSCONFIG.HST): run fsconfig for this "
         "game "
         "to write the rules"},
        {"no SHIP.HST",
         [](StatusGame& g) { std::filesystem::remove(g.g.InGame("SHIP.HST")); },
         {"    STOP SHIP.HST is missing from the game directory (ROOT/GAME/SHIP.HST): copy the host's "
          "SHIP.HST "
          "there"},
         1,
         "The next run would stop: SHIP.HST is missing from the game directory (ROOT/GAME/SHIP.HST): copy "
         "the "
         "host's SHIP.HST there"},
        {"no HULLSPEC.DAT",
         [](StatusGame& g) { std::filesystem::remove(g.g.InRoot("HULLSPEC.DAT")); },
         {"    STOP HULLSPEC.DAT is missing from the current directory (ROOT/HULLSPEC.DAT): copy the host's "
          "HULLSPEC.DAT there"},
         1,
         "The next run would stop: HULLSPEC.DAT is missing from the current directory (ROOT/HULLSPEC.DAT): "
         "copy "
         "the host's HULLSPEC.DAT there"},
        {"UFO.HST a directory",
         [](StatusGame& g) {
             std::filesystem::remove(g.g.InGame("UFO.HST"));
             std::filesystem::create_directory(g.g.InGame("UFO.HST"));
         },
         {"    STOP UFO.HST (ROOT/GAME/UFO.HST) is a directory: put the game's own file in its place"},
         1,
         "The next run would stop: UFO.HST (ROOT/GAME/UFO.HST) is a directory: put the game's own file in "
         "its "
         "place"},
        {"SHIP.HST in two spellings",
         [](StatusGame& g) { std::filesystem::copy_file(g.g.InGame("SHIP.HST"), g.g.InGame("ship.hst")); },
         {"    STOP SHIP.HST is there in more than one spelling (ROOT/GAME/SHIP.HST, ROOT/GAME/ship.hst): "
          "remove or "
          "rename the one the game does not use"},
         1,
         "The next run would stop: SHIP.HST is there in more than one spelling (ROOT/GAME/SHIP.HST, "
         "ROOT/GAME/ship.hst): remove or rename the one the game does not use"},
        {"SHIPXY.HST a FIFO",
         [](StatusGame& g) {
             std::filesystem::remove(g.g.InGame("SHIPXY.HST"));
             ASSERT_EQ(::mkfifo(g.g.InGame("SHIPXY.HST").c_str(), 0644), 0);
         },
         {"    STOP SHIPXY.HST (ROOT/GAME/SHIPXY.HST) is not a regular file (a FIFO, device or socket): put "
          "the "
          "game's own file in its place"},
         1,
         "The next run would stop: SHIPXY.HST (ROOT/GAME/SHIPXY.HST) is not a regular file (a FIFO, device "
         "or "
         "socket): put the game's own file in its place"},
    };
    for (const Case& c : cases) Expect(c);
}

TEST(Checks, WhatTheRunRefusesStopsItWithTheRunsOwnReasonLast) {
    // A bad configuration item and a farspan's UFO record taken over by
    // another program: the check names the fix, the last line gives the
    // run's own reason.
    const Case cases[] = {
        {"bad item",
         [](StatusGame& g) {
             FarspanConfig c = StatusGame::Config();
             c.DamageToDestroy = 100;
             g.g.WriteConfig(c);
         },
         {"    STOP Config Item 2 is bad: Damage to destroy Farspan is 100, not 250 to 1500; set it in "
          "fsconfig"},
         1,
         "The next run would stop: Config Item 2 is bad. The Farspan configuration file contains invalid "
         "data. Run "
         "FSCONFIG.EXE to create a new configuration files."},
        {"FARSPAN.HST cut inside a record",
         [](StatusGame& g) {
             // Slot 3 a player's farspan, whose record lost its last 4 bytes.
             g.PutFarspan(3, 4, 1200, 1200, 2);
             g.g.CloseFiles();
             std::vector<uint8_t> bytes = GameDir::ReadBytes(g.g.InGame("FARSPAN.HST"));
             bytes.resize(38);
             GameDir::WriteBytes(g.g.InGame("FARSPAN.HST"), bytes);
         },
         {"    STOP FARSPAN.HST is damaged: 38 bytes is not a whole number of 14-byte records. Restore "
          "FARSPAN.HST from a backup, or cut it to whole records: the farspan in the cut record is lost."},
         1,
         "The next run would stop: FARSPAN.HST is damaged: 38 bytes is not a whole number of 14-byte "
         "records. Restore FARSPAN.HST from a backup, or cut it to whole records: the farspan in the cut "
         "record is lost."},
        {"UFO record taken over",
         [](StatusGame& g) {
             UfoObjectRecord other = g.g.Ufo(1);
             other.ParentId = 77;
             g.g.PutUfo(1, other);
         },
         {"    STOP UFO record #1 of F01 (slot 1) carries parent id 77, not 101: another program took it "
          "over; if a new game was started, run fsconfig, OK, Yes to prepare new farspan data (this removes "
          "the 1 farspan in play)"},
         1,
         "The next run would stop: A UFO record containing a Farspan has been over-written by some other "
         "program. "
         "The offending program uses Parent ID number  77 NOTE: It is possible that a new game was started "
         "without "
         "re-initializing the Farspan database.  If this is the case, run FSCONFIG."},
    };
    for (const Case& c : cases) Expect(c);
}

TEST(Checks, FindingsThatDoNotStopTheRunAreNotes) {
    // Ids never prepared, a farspan beyond Number of Farspans, no RACE.NM
    // anywhere, no farspan data at all, no alien database: notes, and the run
    // completes; a fix that removes farspans says how many.
    const Case cases[] = {
        {"Ids 0 and repeated",
         [](StatusGame& g) {
             g.g.PutFarspan(3, MakeFarspan(0, 0, -1, -1));
             g.g.PutFarspan(4, MakeFarspan(0, 0, -1, -1));
             g.g.PutFarspan(6, MakeFarspan(7, 0, -1, -1));
         },
         {"    note FARSPAN.HST slots 3, 4 carry Id 0: the farspan data were never prepared for this game; "
          "run fsconfig, OK, Yes to prepare new farspan data (this removes the 1 farspan in play)",
          "    note FARSPAN.HST slots 6, 7 carry the same Id 7: the farspan data were never prepared for "
          "this game; run fsconfig, OK, Yes to prepare new farspan data (this removes the 1 farspan in "
          "play)"},
         0,
         kCompletes},
        {"beyond Number of Farspans",
         [](StatusGame& g) {
             FarspanConfig c = StatusGame::Config();
             c.NumberOfFarspans = 4;
             g.g.WriteConfig(c);
             g.PutFarspan(6, 3, 1200, 1200, 2);
         },
         {"    note F06 of Veshari in slot 6 lies beyond Number of Farspans (4): the run ignores it but "
          "players "
          "still see it; raise Number of Farspans in fsconfig to 6 or more"},
         0,
         kCompletes},
        {"FARSPAN.HST shorter than Number of Farspans",
         [](StatusGame& g) {
             // The host raised the number to 12 and kept the game's databases.
             FarspanConfig c = StatusGame::Config();
             c.NumberOfFarspans = 12;
             g.g.WriteConfig(c);
         },
         {"    all good"},
         0,
         kCompletes},
        {"no RACE.NM",
         [](StatusGame& g) { std::filesystem::remove(g.g.InGame("RACE.NM")); },
         {"    note RACE.NM is missing from the game and the current directory: race names read as blanks; "
          "copy the "
          "host's RACE.NM into the game directory"},
         0,
         kCompletes},
        {"no farspan data",
         [](StatusGame& g) { std::filesystem::remove(g.g.InGame("FARSPAN.HST")); },
         {"    note FARSPAN.HST is missing (ROOT/GAME/FARSPAN.HST): the farspan data were never prepared; "
          "run fsconfig, OK, Yes to prepare new farspan data"},
         0,
         kCompletes},
        {"no alien database beside a farspan in play",
         [](StatusGame& g) { std::filesystem::remove(g.g.InGame("ALIENSHP.HST")); },
         {"    note ALIENSHP.HST is missing (ROOT/GAME/ALIENSHP.HST): the farspan data were never prepared; "
          "run fsconfig, OK, Yes to prepare new farspan data (this removes the 1 farspan in play)"},
         0,
         kCompletes},
    };
    for (const Case& c : cases) Expect(c);
}

TEST(Checks, MoreThan32000MessagesWaitingIsANote) {
    // A pointer file listing 32001 messages of one character each.
    StatusGame game;
    std::vector<uint8_t> pointers(2 + 32001 * 8, 0);
    const uint16_t count = 32001;
    std::memcpy(pointers.data(), &count, 2);
    for (int m = 0; m < 32001; ++m) {
        const int32_t start = m + 1;
        const int16_t length = 1, recipient = 1;
        std::memcpy(&pointers[static_cast<size_t>(2 + m * 8)], &start, 4);
        std::memcpy(&pointers[static_cast<size_t>(2 + m * 8 + 4)], &length, 2);
        std::memcpy(&pointers[static_cast<size_t>(2 + m * 8 + 6)], &recipient, 2);
    }
    GameDir::WriteBytes(game.g.InGame("MESSPNT.TMP"), pointers);
    GameDir::WriteBytes(game.g.InGame("MESS.TMP"), std::vector<uint8_t>(32001, 'A' + 13));
    const auto out = game.Status();
    EXPECT_EQ(
        SectionOf(game.Lines(out), "Checks"),
        std::vector<std::string>{"    note MESSPNT.TMP lists 32001 messages, more than 32000: let the host "
                                 "deliver them (run the host) before the next turn"});
    EXPECT_EQ(out.status, 0);
}

TEST(Checks, AMessageCountBeyondThePointersHeldIsANote) {
    // MESSPNT.TMP counting more messages than it holds whole pointers for
    // (a part record after them counts for none): a note of what the next run
    // does; a count of exactly the pointers held, or fewer, is all good.
    const TestCase<std::pair<int, int>, std::vector<std::string>> cases[] = {
        {{5, 0},
         {"    note MESSPNT.TMP counts 5 messages but holds pointers for 2 only: the next run's messages "
          "follow the last one and the count is set to match"}},
        {{3, 4},
         {"    note MESSPNT.TMP counts 3 messages but holds pointers for 2 only: the next run's messages "
          "follow the last one and the count is set to match"}},
        {{2, 0}, {"    all good"}},
        {{1, 0}, {"    all good"}},
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        StatusGame game;
        std::vector<uint8_t> pointers = {
            static_cast<uint8_t>(c.input.first), 0, 1, 0, 1, 0, 0, 0, 1, 0, 2, 0, 2, 0, 0, 0, 1, 0};
        pointers.insert(pointers.end(), static_cast<size_t>(c.input.second), 0);
        GameDir::WriteBytes(game.g.InGame("MESSPNT.TMP"), pointers);
        GameDir::WriteBytes(game.g.InGame("MESS.TMP"), {'A' + 13, 'B' + 13});
        const auto out = game.Status();
        EXPECT_EQ(SectionOf(game.Lines(out), "Checks"), c.expected) << game.Text(out);
        EXPECT_EQ(out.status, 0);
    }
}

TEST(Checks, ARunInProgressAndAnInterruptedRunAreSeenWithoutTouchingTheirFiles) {
    // The lock held by this process (fsstatus queries it from another) stops
    // the next run; a journal left by an interrupted run before its commit
    // point is a note that says what the recovery does. Neither file is
    // changed.
    StatusGame game;
    GameLock lock;
    ASSERT_TRUE(lock.Take(SystemFileSystem(), game.g.InGame("FARSPAN.LCK")).ok());
    GameDir::WriteBytes(game.g.InGame("FARSPAN.JNL"), {1, 2, 3});
    const auto out = game.Status();
    EXPECT_EQ(
        SectionOf(game.Lines(out), "Checks"),
        (std::vector<std::string>{"    STOP A farspan run is in progress. Wait for it to end, then look "
                                  "again (the game is changing).",
                                  "    note An interrupted farspan run awaits recovery: it had not reached "
                                  "its commit point; the next run undoes its changes, then processes this "
                                  "turn"}));
    EXPECT_EQ(out.status, 1);
    EXPECT_EQ(GameDir::ReadBytes(game.g.InGame("FARSPAN.JNL")), (std::vector<uint8_t>{1, 2, 3}));
}

TEST(Checks, TheLastRunIsSeenAsProcessedAndAsOneToTakeBack) {
    // After a run: the next would change nothing, and --undo could take the
    // run back, a changed message file or not. Once the host has run
    // (SHIP.HST changed), the turn is new and nothing can be taken back.
    StatusGame game;
    game.PutFarspan(2, 1, 2100, 1900, 2);  // its owner gets a status report
    game.PutShip(4, 1, 2000, 2000, "abc");
    ASSERT_EQ(game.Farspan().status, 0);
    ASSERT_TRUE(GameDir::Exists(game.g.InGame("MESS.TMP")));
    LastRun record;
    ASSERT_TRUE(DecodeLastRun(GameDir::ReadBytes(game.g.InGame("FARSPAN.LST")), record));
    const std::string time = record.run.time;
    ASSERT_EQ(time.size(), 19u) << time;
    auto out = game.Status();
    EXPECT_EQ(SectionOf(game.Lines(out), "Checks"),
              (std::vector<std::string>{"    note This turn was processed already (" + time +
                                            "): the next run changes nothing; farspan --again processes it "
                                            "once more",
                                        "    note farspan --undo can take back the last run (" + time +
                                            "): the game's files as they were before it"}))
        << game.Text(out);
    EXPECT_EQ(out.status, 0);

    // A message file the run wrote has changed: the undo keeps MESS.TMP's
    // bytes as they are, so the run can still be taken back.
    GameDir::WriteBytes(game.g.InGame("MESS.TMP"), {1});
    out = game.Status();
    EXPECT_EQ(SectionOf(game.Lines(out), "Checks"),
              (std::vector<std::string>{"    note This turn was processed already (" + time +
                                            "): the next run changes nothing; farspan --again processes it "
                                            "once more",
                                        "    note farspan --undo can take back the last run (" + time +
                                            "): the game's files as they were before it"}))
        << game.Text(out);
    // The host has run (SHIP.HST changed, no stamp to tell otherwise): the
    // turn is new and the run can no longer be taken back.
    game.PutShip(4, 1, 2010, 2000, "abc");
    out = game.Status();
    EXPECT_EQ(SectionOf(game.Lines(out), "Checks"), std::vector<std::string>{"    all good"})
        << game.Text(out);
}

TEST(Checks, AMissingGameDirectoryStopsTheRun) {
    // A game directory that is not there: the run would stop; it is named
    // as the run looks for it (the argument as typed).
    StatusGame game;
    const auto out = game.Status("nowhere", true);
    EXPECT_EQ(out.status, 1);
    ASSERT_FALSE(game.Lines(out).empty());
    EXPECT_EQ(game.Lines(out).back(),
              "The next run would stop: There is no game directory nowhere (ROOT/nowhere): give the game's "
              "directory");
}

TEST(Checks, AFileTheRunMustChangeButMayNotIsAStopAsAnUnprivilegedUser) {
    // As the unprivileged user "nobody" (when the test runs as root), on a
    // world-readable game and a copy of fsstatus: SHIP.HST read-only stops
    // the next run; PLANET.NM read-only is fine, the run only reads it.
    struct Case {
        const char* path;  // below the root
        std::vector<std::string> checks;
        int status;
    };
    const Case cases[] = {
        {"GAME/SHIP.HST",
         {"    STOP SHIP.HST (ROOT/GAME/SHIP.HST) is not writable: the run must change it; chmod u+w "
          "ROOT/GAME/SHIP.HST"},
         1},
        {"PLANET.NM", {"    all good"}, 0},
    };
    namespace fsys = std::filesystem;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        StatusGame game;
        const std::string program = game.g.InRoot("fsstatus");
        fsys::copy_file(programs::BuildDirectory() / "fsstatus", program);
        for (const auto& entry : fsys::recursive_directory_iterator(game.g.Root()))
            fsys::permissions(entry.path(), entry.is_directory() || entry.path() == program
                                                ? fsys::perms::all
                                                : fsys::perms::owner_read | fsys::perms::owner_write |
                                                      fsys::perms::group_read | fsys::perms::group_write |
                                                      fsys::perms::others_read | fsys::perms::others_write);
        fsys::permissions(game.g.Root(), fsys::perms::all);
        fsys::permissions(game.g.Root() + "/" + c.path,
                          fsys::perms::owner_read | fsys::perms::group_read | fsys::perms::others_read);
        const std::string user =
            ::geteuid() == 0 ? "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
        const auto out = programs::RunCommand("cd " + programs::Quoted(game.g.Root()) + " && " + user +
                                              programs::Quoted(program) + " GAME");
        EXPECT_EQ(SectionOf(game.Lines(out), "Checks"), c.checks) << out.text;
        EXPECT_EQ(out.status, c.status);
    }
}

TEST(Checks, AnAuxHostLineThatWouldNotStartThisGameIsANoteWithItsFix) {
    // AUXHOST2.INI as the host may have left it, fsstatus run from ROOT (the
    // host's directory): no line that starts farspan, two of them, or one
    // whose directory leads elsewhere from here; each a note naming the fix,
    // the run itself completes (exit 0).
    const std::string fix = "run fsconfig GAMEDIR from the host's directory (the one with PLANET.NM)";
    const std::string elsewhere = " which does not lead to this game from the current directory (it is ";
    struct Case {
        const char* name;
        const char* text;  // nullptr: no AUXHOST2.INI
        std::vector<std::string> checks;
    };
    const Case cases[] = {
        {"the game's line", "PHOST.EXE\r\nFARSPAN.EXE GAME\r\n", {"    all good"}},
        {"its line in another case, a directory before the program",
         "c:\\vgap\\farspan.exe game\r\n",
         {"    all good"}},
        {"no file",
         nullptr,
         {"    note AUXHOST2.INI (ROOT/GAME/AUXHOST2.INI) is missing: the host will not run farspan; " +
          fix}},
        {"no farspan line",
         "PHOST.EXE\r\n",
         {"    note AUXHOST2.INI (ROOT/GAME/AUXHOST2.INI) has no line that starts farspan: the host will not "
          "run farspan; " +
          fix}},
        {"two lines",
         "FARSPAN.EXE GAME\r\nA\r\nfarspan GAME\r\n",
         {"    note AUXHOST2.INI starts farspan 2 times (lines 1 and 3): each host run runs it once for each "
          "line; remove all but one, or " +
          fix + " and remove the others"}},
        {"a line with nothing after the program",
         "FARSPAN.EXE \r\n",
         {"    note AUXHOST2.INI line 1 (FARSPAN.EXE ) names no directory, the host's own," + elsewhere +
          "ROOT): " + fix}},
        {"a line naming another game",
         "FARSPAN.EXE GAME2\r\n",
         {"    note AUXHOST2.INI line 1 (FARSPAN.EXE GAME2) names GAME2" + elsewhere +
          "ROOT/GAME2): " + fix}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatusGame game;
        const std::string path = game.g.InGame("AUXHOST2.INI");
        std::filesystem::remove(path);
        if (c.text != nullptr)
            GameDir::WriteBytes(path, std::vector<uint8_t>(c.text, c.text + strlen(c.text)));
        const auto out = game.Status();
        const auto lines = game.Lines(out);
        EXPECT_EQ(SectionOf(lines, "Checks"), c.checks) << game.Text(out);
        EXPECT_EQ(out.status, 0);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), kCompletes);
    }
}

TEST(Checks, TheAuxHostLineIsCheckedFromTheDirectoryFsstatusRunsIn) {
    // The same line, FARSPAN.EXE GAME, leads to the game from ROOT and nowhere
    // from inside the game; the JSON carries the line and where it leads.
    StatusGame game;
    const auto fromRoot = programs::RunCommand(
        "cd " + programs::Quoted(game.g.Root()) + " && " +
        programs::Quoted((programs::BuildDirectory() / "fsstatus").string()) + " --json GAME");
    EXPECT_NE(fromRoot.text.find("{\"line\": 1, \"text\": \"FARSPAN.EXE GAME\", \"argument\": \"GAME\", "
                                 "\"directory\": \"" +
                                 game.g.GamePath() + "\", \"leadsHere\": true}"),
              std::string::npos)
        << fromRoot.text;
    const auto fromGame = programs::RunCommand(
        "cd " + programs::Quoted(game.g.GamePath()) + " && " +
        programs::Quoted((programs::BuildDirectory() / "fsstatus").string()) + " --json");
    EXPECT_NE(fromGame.text.find("\"leadsHere\": false"), std::string::npos) << fromGame.text;
    EXPECT_NE(fromGame.text.find("AUXHOST2.INI line 1 (FARSPAN.EXE GAME) names GAME which does not lead"),
              std::string::npos)
        << fromGame.text;
    EXPECT_EQ(fromRoot.status, 0);
}
