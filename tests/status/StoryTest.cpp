// fsstatus and the run tell one story: for each game of the table fsstatus
// says what it finds, and the farspan run that follows on the same game stops
// where fsstatus printed a STOP and completes where it said the run would.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <regex>

#include "OrdersGame.h"
#include "store/GameLock.h"
#include "store/Journal.h"

namespace {

// A journal of a run interrupted after its commit point that changed nothing
// in SHIP.HST: spoiled, its digest no longer matches the file; named by
// another name than the file's own, damaged.
void PutCommittedJournal(StatusGame& game, bool spoiled, const std::string& name = "SHIP.HST",
                         JournalKind kind = JournalKind::Run) {
    // The journal describes SHIP.HST exactly as it is now. A ship put after this call would change
    // the file and spoil the digest, which is why the cases below place their builder first.
    const std::string ship = game.g.InGame("SHIP.HST");
    game.g.CloseFiles();
    const std::vector<uint8_t> bytes = GameDir::ReadBytes(ship);
    JournalFile file;
    file.name = name;
    // Equal lengths before and after, and no ranges, say that the interrupted run left this file
    // unchanged, so completing it has nothing to alter.
    file.beforeLength = file.afterLength = static_cast<int64_t>(bytes.size());
    JournalDigest digest;
    // file.ranges is still empty, so nothing is left out and the digest covers the whole file from
    // 0 to beforeLength.
    DigestOutsideRanges(digest, bytes.data(), 0, file.beforeLength, file.ranges);
    // Adding 1 gives a digest that differs from the file's whatever the file holds. Both digests
    // take the same value because no range sets the kept bytes apart from the untouched ones.
    file.untouchedDigest = file.keptDigest = digest.Value() + (spoiled ? 1 : 0);
    Journal journal;
    journal.kind = kind;
    journal.files.push_back(file);
    // The commit record is computed from the encoded list, so the list must be complete first, and
    // the record goes behind it. This is what puts the journal past the commit point.
    std::vector<uint8_t> written = EncodeJournalList(journal);
    const std::vector<uint8_t> commit = EncodeCommitRecord(written);
    written.insert(written.end(), commit.begin(), commit.end());
    GameDir::WriteBytes(game.g.InGame("FARSPAN.JNL"), written);
}

// A ship with a build order it cannot pay for: ShipOf gives it 100 fuel and a farspan costs 1000.
// Its line in the report shows what becomes of the turn's orders in each case: refused, left to
// the interrupted run, or not carried out.
void PutBuilder(StatusGame& game) {
    game.PutShip(5, 1, 2200, 2200, "BFS", 0, "Mason");
}

// The turn processed by a run of farspan, the host's stamp of turn 23 there.
void Processed(StatusGame& game) {
    // Eighteen characters of date and time, then the turn as two bytes with the low one first: 23,
    // 0 is turn 23.
    const std::vector<uint8_t> stamp = {'0', '1', '-', '0', '3', '-', '2', '0', '2', '7',
                                        '1', '2', ':', '0', '0', ':', '0', '0', 23,  0};
    GameDir::WriteBytes(game.g.InGame("NEXTTURN.HST"), stamp);
    game.g.CloseFiles();
    // The run has to succeed, because the cases go on from the files it leaves. Anything that
    // would stop it, such as a bad configuration, must therefore be put in place after this
    // helper.
    ASSERT_EQ(game.Farspan().status, 0);
}

// 100 is below the 250 that item 2 needs at least, and the other items keep their good defaults,
// so this one alone is at fault.
FarspanConfig BadConfig() {
    FarspanConfig c = StatusGame::Config();
    c.DamageToDestroy = 100;
    return c;
}

// An empty expected list still tests the case: the loop compares the STOP lines, the closing line
// and both exit statuses for each entry.
struct Case {
    const char* name;
    std::function<void(StatusGame&)> setUp;
    std::vector<std::string> expected;  // lines the report must hold (beside the story)
};

// Compared with the first line of the report in full, so it must match the program's wording to
// the letter.
constexpr const char* kCannotBeRecovered =
    "An interrupted farspan run cannot be recovered as the game stands: see its STOP under Checks.";

// An expected line may say (TIME) for the run's time, which the clock sets.
bool Holds(const std::vector<std::string>& lines, const std::string& line) {
    // Matches a full date and time in parentheses. It is applied just when the expected line says
    // (TIME); otherwise the line must match as written, so "Host turn: 24 (2027-01-04 12:00:00)"
    // still checks the date itself.
    const std::regex time(R"(\(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\))");
    const bool timed = line.find("(TIME)") != std::string::npos;
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return (timed ? std::regex_replace(l, time, "(TIME)") : l) == line;
    });
}

}  // namespace

// The table is a list of changes to a good game, each made on a fresh one. fsstatus has to look
// before farspan runs, since the run may recover, process or change what the report was about.
TEST(Story, EveryStopIsARunThatStopsAndEveryCompleteARunThatCompletes) {
    const Case cases[] = {
        {"a good game", [](StatusGame&) {}, {"    all good"}},
        {"the orders game", [](StatusGame& g) { MakeOrdersGame(g); }, {}},
        {"random bytes in FARSPAN.HST",
         [](StatusGame& g) {
             // A fixed seed gives the same bytes on every platform, as the standard defines this
             // generator's output. 14 * 40 is 40 slots of 14 bytes, the highest number of farspans
             // allowed, so the size is plausible and the contents are what is wrong.
             std::mt19937 bytes(21);
             std::vector<uint8_t> garbage(14 * 40);
             for (uint8_t& b : garbage) b = static_cast<uint8_t>(bytes());
             PutBuilder(g);
             g.g.CloseFiles();
             GameDir::WriteBytes(g.g.InGame("FARSPAN.HST"), garbage);
         },
         {"    Ship #5 'Mason' (Quorlith) at (2200, 2200), build: not carried out: the run stops before it"}},
        {"a bad configuration item",
         [](StatusGame& g) {
             // Written over the good configuration of the constructor; 100 lies outside 250 to
             // 1500.
             FarspanConfig c = StatusGame::Config();
             c.DamageToDestroy = 100;
             g.g.WriteConfig(c);
         },
         {}},
        {"a farspan's UFO record taken over",
         [](StatusGame& g) {
             // UFO record 1 is the one that shows the ancient farspan F01. Only its parent id
             // changes, from 101 to 77, so the record no longer belongs to a farspan although the
             // rest of it still fits.
             UfoObjectRecord other = g.g.Ufo(1);
             other.ParentId = 77;
             g.g.PutUfo(1, other);
         },
         {}},
        {"no SHIP.HST", [](StatusGame& g) { std::filesystem::remove(g.g.InGame("SHIP.HST")); }, {}},
        {"a torn journal",
         [](StatusGame& g) {
             // Three bytes hold no commit record, so the run counts as interrupted before its
             // commit point: its changes are undone and the turn is then processed. The case is
             // therefore a note and no STOP.
             PutBuilder(g);
             GameDir::WriteBytes(g.g.InGame("FARSPAN.JNL"), {1, 2, 3});
         },
         {"    note An interrupted farspan run awaits recovery: it had not reached its commit point; the "
          "next "
          "run undoes its changes, then processes this turn"}},
        {"a run killed after its commit point",
         [](StatusGame& g) {
             // Past the commit point the next run finishes the interrupted one and ends. The
             // builder's outcome is thus reported as that run's, with the addition in parentheses.
             PutBuilder(g);
             PutCommittedJournal(g, false);
         },
         {"    Ship #5 'Mason' (Quorlith) at (2200, 2200), build: refused: missing Fuel (has 100 of 1000) "
          "(by "
          "the interrupted run, which the next run completes; this turn is not processed again)"}},
        {"an fsconfig save killed after its commit point",
         [](StatusGame& g) {
             // Same journal, another kind: a save has processed no orders, so after completing it
             // the next run goes on with the turn, and the builder's outcome comes without the
             // addition.
             PutBuilder(g);
             PutCommittedJournal(g, false, "SHIP.HST", JournalKind::Save);
         },
         {"    note An interrupted fsconfig save awaits recovery: it had passed its commit point; the next "
          "run "
          "completes it, then processes this turn",
          "    Ship #5 'Mason' (Quorlith) at (2200, 2200), build: refused: missing Fuel (has 100 of 1000)"}},
        {"an undo killed after its commit point",
         [](StatusGame& g) {
             // An undo is treated as a save is: completed first, with the turn processed after it
             // in the same run.
             PutBuilder(g);
             PutCommittedJournal(g, false, "SHIP.HST", JournalKind::Undo);
         },
         {"    note An interrupted farspan --undo awaits recovery: it had passed its commit point; the next "
          "run "
          "completes it, then processes this turn",
          "    Ship #5 'Mason' (Quorlith) at (2200, 2200), build: refused: missing Fuel (has 100 of 1000)"}},
        {"an fsconfig save whose file was changed since",
         [](StatusGame& g) {
             // The spoiled digest stands for a file changed since the interruption. Recovery must
             // then leave the files alone, and the STOP names both ways out.
             PutBuilder(g);
             PutCommittedJournal(g, true, "SHIP.HST", JournalKind::Save);
         },
         {"    STOP An interrupted fsconfig save cannot be recovered: SHIP.HST, which its journal "
          "ROOT/GAME/FARSPAN.JNL names, has been changed since (by a backup put back, another program or an "
          "editor), so nothing was written. If the game's files are now as this turn should start from (a "
          "backup of the turn before put back), remove ROOT/GAME/FARSPAN.JNL and run farspan: the "
          "interrupted run is forgotten. Otherwise put back the files as the interrupted run left them and "
          "run farspan again to complete it"}},
        {"a journal that is a symbolic link to nothing",
         [](StatusGame& g) {
             // The link's target does not exist. A test for existence that follows links would see
             // no journal at all, so the case requires the link itself to be noticed.
             PutBuilder(g);
             std::filesystem::create_symlink(g.g.InRoot("gone"), g.g.InGame("FARSPAN.JNL"));
         },
         {"    STOP An interrupted run could not be recovered: ROOT/GAME/FARSPAN.JNL is a symbolic link that "
          "leads to no file and no journal a run writes (ERR 75: Is a symbolic link), so nothing was "
          "written. "
          "Move it out of the game directory and run farspan"}},
        {"a journal whose file was changed since",
         [](StatusGame& g) {
             // Differs from the spoiled save above in the journal's kind alone; the message speaks
             // of a run and gives the same two ways out.
             PutBuilder(g);
             PutCommittedJournal(g, true);
         },
         {"    STOP An interrupted run cannot be recovered: SHIP.HST, which its journal "
          "ROOT/GAME/FARSPAN.JNL names, has been changed since (by a backup put back, another program or an "
          "editor), so nothing was written. If the game's files are now as this turn should start from (a "
          "backup of the turn before put back), remove ROOT/GAME/FARSPAN.JNL and run farspan: the "
          "interrupted run is forgotten. Otherwise put back the files as the interrupted run left them and "
          "run farspan again to complete it"}},
        {"a damaged journal",
         [](StatusGame& g) {
             // The digest and the commit record are good, so the name is the one thing wrong: it
             // leads out of the game directory, and the journal must be refused for it.
             PutBuilder(g);
             PutCommittedJournal(g, false, "../SHIP.HST");
         },
         {"    STOP An interrupted run could not be recovered: its journal ROOT/GAME/FARSPAN.JNL is damaged "
          "(it "
          "names something other than a file of the game directory, holds lengths no run writes), so nothing "
          "was written. If the game's files are as this turn should start from (a backup of the turn before "
          "put back), remove ROOT/GAME/FARSPAN.JNL and run farspan"}},
        {"a journal that cannot be read (a directory in its place)",
         [](StatusGame& g) {
             // The builder is there so that the turn has an order; the directory cannot be opened
             // as a journal, which must end in a STOP and not pass for a missing journal.
             PutBuilder(g);
             std::filesystem::create_directory(g.g.InGame("FARSPAN.JNL"));
         },
         {"    STOP An interrupted run could not be recovered: ROOT/GAME/FARSPAN.JNL is a directory and no "
          "journal a run writes (ERR 75: Is a directory), so nothing was written. Move it out of the game "
          "directory and run farspan"}},
        {"a run killed after its commit point, and a bad configuration item",
         [](StatusGame& g) {
             // The committed run is completed before the configuration matters, so the next run
             // succeeds and the bad item is a note about the run after it. The journal names only
             // SHIP.HST, so writing FSCONFIG.HST afterwards leaves its digest valid.
             PutBuilder(g);
             PutCommittedJournal(g, false);
             FarspanConfig c = StatusGame::Config();
             c.DamageToDestroy = 100;
             g.g.WriteConfig(c);
         },
         {"An interrupted farspan run awaits recovery: run farspan.",
          "    note An interrupted farspan run awaits recovery: it had passed its commit point; the next run "
          "completes it and ends, and this turn's orders are not processed again",
          "    note Once the interrupted run is completed, the run after it stops: Config Item 2 is bad: "
          "Damage "
          "to destroy Farspan is 100, not 250 to 1500; set it in fsconfig"}},
        {"a run killed after its commit point, and no HULLSPEC.DAT",
         [](StatusGame& g) {
             // Completing the committed run needs no HULLSPEC.DAT, so its absence is again a note
             // about the run after.
             PutBuilder(g);
             PutCommittedJournal(g, false);
             std::filesystem::remove(g.g.InRoot("HULLSPEC.DAT"));
         },
         {"    note Once the interrupted run is completed, the run after it stops: HULLSPEC.DAT is missing "
          "from "
          "the current directory (ROOT/HULLSPEC.DAT): copy the host's HULLSPEC.DAT there"}},
        {"an interrupted run before its commit point, and no HULLSPEC.DAT",
         [](StatusGame& g) {
             // The counterpart of the case above: an uncommitted run is undone and the turn then
             // has to be processed, which needs HULLSPEC.DAT, so here its absence is a STOP.
             PutBuilder(g);
             GameDir::WriteBytes(g.g.InGame("FARSPAN.JNL"), {1, 2, 3});
             std::filesystem::remove(g.g.InRoot("HULLSPEC.DAT"));
         },
         {"    STOP HULLSPEC.DAT is missing from the current directory (ROOT/HULLSPEC.DAT): copy the host's "
          "HULLSPEC.DAT there"}},
        {"a processed turn",
         [](StatusGame& g) {
             // The builder is put in before the turn is processed, so its order is one that run
             // has already met and must not be carried out a second time.
             PutBuilder(g);
             Processed(g);
         },
         {"    note Turn 23 was processed already (TIME): the next run changes nothing; farspan --again "
          "processes it once more",
          "    Ship #5 'Mason' (Quorlith) at (2200, 2200), build: not carried out again: this turn was "
          "processed already"}},
        {"a processed turn, then a second spelling of SHIP.HST",
         [](StatusGame& g) {
             // Where names are told apart by case, two files now answer to one host file name.
             // Having processed the turn already must not hide that from either program.
             Processed(g);
             GameDir::WriteBytes(g.g.InGame("ship.hst"), {1, 2, 3});
         },
         {}},
        {"a processed turn, then a bad configuration item",
         [](StatusGame& g) {
             Processed(g);
             g.g.WriteConfig(BadConfig());
         },
         {}},
        {"a processed turn, then no FSCONFIG.HST",
         [](StatusGame& g) {
             Processed(g);
             std::filesystem::remove(g.g.InGame("FSCONFIG.HST"));
         },
         {}},
        {"a processed turn, then no PLANET.NM",
         [](StatusGame& g) {
             // PLANET.NM lies in ROOT and not in GAME, hence InRoot.
             Processed(g);
             std::filesystem::remove(g.g.InRoot("PLANET.NM"));
         },
         {}},
        {"a processed turn, then a damaged FARSPAN.LST",
         [](StatusGame& g) {
             // Without a readable FARSPAN.LST the turn can no longer be recognised as processed.
             // That costs the undo but stops nothing.
             Processed(g);
             GameDir::WriteBytes(g.g.InGame("FARSPAN.LST"), {1, 2, 3});
         },
         {"    note FARSPAN.LST is damaged: the next run processes this turn as a new one, and farspan "
          "--undo "
          "has nothing to take back"}},
        {"a processed turn, then the same stamp and a ship renamed by hand",
         [](StatusGame& g) {
             // The stamp still says turn 23, so the new ship counts as a change by hand after the
             // run and not as a new turn.
             Processed(g);
             g.PutShip(7, 2, 1000, 1000, "abc", 0, "Renamed");
         },
         {"    note SHIP.HST has changed since the run: farspan --undo takes the run back and keeps that "
          "change; then run farspan"}},
        {"a processed turn, then the host's next turn",
         [](StatusGame& g) {
             // Turn 24, dated a day later. The added ship now belongs to the host's new turn, in
             // contrast to the case before, where the same change came with the old stamp.
             Processed(g);
             const std::vector<uint8_t> stamp = {'0', '1', '-', '0', '4', '-', '2', '0', '2', '7',
                                                 '1', '2', ':', '0', '0', ':', '0', '0', 24,  0};
             GameDir::WriteBytes(g.g.InGame("NEXTTURN.HST"), stamp);
             g.PutShip(7, 2, 1000, 1000, "abc", 0, "Moved");
         },
         {"Host turn: 24 (2027-01-04 12:00:00)"}},
        {"NEXTTURN.HST of 19 bytes",
         [](StatusGame& g) {
             // One byte short of a stamp. The file is there but names no turn, which is worth a
             // note and does not stop the run.
             GameDir::WriteBytes(g.g.InGame("NEXTTURN.HST"), std::vector<uint8_t>(19, '1'));
         },
         {"    note NEXTTURN.HST is 19 bytes long, not 20: it names no host turn, and the next run tells a "
          "new "
          "turn by the host's files alone"}},
        {"an alien ship without its entry",
         [](StatusGame& g) { g.PutShip(9, 12, 1800, 1800, "xyz", 0, "Stray"); },
         {"    note Ship #9 is an alien ship (race 12) without an entry in ALIENSHP.HST: it counts against "
          "Max Alien Ships (20) but is never moved or restocked; it stays until the host removes it or it is "
          "destroyed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatusGame game;
        c.setUp(game);
        // Both programs are separate processes and read the disk, so the set-up must be finished
        // there before the first one starts.
        game.g.CloseFiles();
        const auto status = game.Status();
        const std::vector<std::string> lines = game.Lines(status);
        for (const std::string& line : c.expected)
            EXPECT_TRUE(Holds(lines, line)) << line << "\n" << game.Text(status);
        // A STOP counts only under Checks and only at the start of a line; the message that merely
        // mentions "its STOP" at the top of the report is not taken for one.
        const std::vector<std::string> checks = SectionOf(lines, "Checks");
        const bool stop = std::any_of(checks.begin(), checks.end(),
                                      [](const std::string& l) { return l.rfind("    STOP ", 0) == 0; });
        const bool completes = Holds(lines, "The next run would complete.");
        // Exactly one of the two must hold: a report with both a STOP and the promise to complete
        // fails, and so does a report with neither.
        EXPECT_NE(stop, completes) << game.Text(status);
        EXPECT_EQ(status.status, completes ? 0 : 1);

        // Runs on the very files fsstatus has just read, with nothing done to them in between;
        // otherwise the two answers could not be compared.
        const auto run = game.Farspan();
        EXPECT_EQ(run.status == 0, completes) << "farspan ended with " << run.status << "\n"
                                              << game.Text(status) << "\n"
                                              << run.text;
        // A recovery that stops the run (status 5) is what the first line
        // points to, never a run of farspan to recover it.
        EXPECT_EQ(run.status == 5, !lines.empty() && lines.front() == kCannotBeRecovered)
            << game.Text(status) << "\n"
            << run.text;
    }
}

TEST(Story, ARunInProgressIsAStopAndTheRunIsRefused) {
    // The lock held by this process: fsstatus says STOP, and farspan is
    // refused with its own status.
    StatusGame game;
    // Declared after game, so it is destroyed before it, and it lives to the end of the test: both
    // programs meet the lock while this process holds it.
    GameLock lock;
    ASSERT_TRUE(lock.Take(SystemFileSystem(), game.g.InGame("FARSPAN.LCK")).ok());
    const auto status = game.Status();
    EXPECT_EQ(status.status, 1);
    // 4 is the status for a lock held by another process, distinct from the 5 of a recovery that
    // stops the run.
    EXPECT_EQ(game.Farspan().status, 4);
}
