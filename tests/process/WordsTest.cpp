// The words of the four real programs: options count wherever they stand,
// each with its value, "--" ends them, the first plain word is the game
// directory; a fault anywhere is refused with the usage line and changes
// nothing. fsconfig's words without a screen save what OK saves and refuse
// what OK would ask, each with its text on the standard error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ProcessGame.h"
#include "support/GameBuilder.h"
#include "support/Programs.h"

namespace {

namespace fsys = std::filesystem;

// Filled by RunWords; keeping the streams apart lets a test demand that one of them is empty while
// the other holds text.
struct Apart {
    int status = -1;
    std::string out;
    std::string err;
};

// A program run in directory with the words, its two output streams apart.
Apart RunWords(const std::string& directory, const std::string& program,
               const std::vector<std::string>& words) {
    // Both files lie in the game's root, which Files() walks, so they have to be gone again before
    // the next snapshot. The directory must be an absolute path: the shell opens the files after
    // its cd, while this process reads them from its own working directory.
    const std::string out = directory + "/.out", err = directory + "/.err";
    // The cd happens in a subshell, so relative words such as GAME and map names are resolved
    // below directory. With && a failed cd keeps the program from running somewhere else.
    std::string line =
        "(cd " + programs::Quoted(directory) + " && " + programs::Quoted(BuiltProgram(program));
    // Each word is quoted by itself, so the shell hands it on as one argument whatever characters
    // it holds.
    for (const std::string& word : words) line += " " + programs::Quoted(word);
    Apart result;
    result.status =
        programs::RunCommand(line + " >" + programs::Quoted(out) + " 2>" + programs::Quoted(err) + ")")
            .status;
    result.out = programs::FileText(out);
    result.err = programs::FileText(err);
    // Removed only after both texts have been read; left in place they would turn up in the next
    // Files() as "added".
    fsys::remove(out);
    fsys::remove(err);
    return result;
}

// The usage line without its line break, which the callers add. Any name but the first three gets
// the fsstatus line.
std::string UsageLine(const std::string& program) {
    if (program == "farspan") return "Usage: farspan [--again | --undo] [GAMEDIR]";
    if (program == "fsconfig")
        return "Usage: fsconfig [--show | [--set NAME=VALUE]... [--new-game] [--yes] [--no-auxhost]] "
               "[GAMEDIR]";
    if (program == "fsmessages") return "Usage: fsmessages [--player N] [GAMEDIR]";
    return "Usage: fsstatus [--player N] [--json] [--svg FILE] [GAMEDIR]";
}

// The whole standard error of a refusal, three lines: the program with the reason, the usage line
// and the hint to --help. Because the tests compare it in full, an extra or missing line fails
// them too.
std::string Refused(const std::string& program, const std::string& reason) {
    return program + ": " + reason + "\n" + UsageLine(program) + "\nTry '" + program + " --help'.\n";
}

// Takes the map by value, so the caller's snapshot keeps its entry; erasing a name that is not
// there does nothing.
ProcessGame::FileMap WithoutRecord(ProcessGame::FileMap files) {
    files.erase("GAME/FARSPAN.LST");
    return files;
}

// compare() looks at no more than start.size() characters, so a text shorter than start gives
// false. An empty start matches every text, which is why callers treat an empty expectation
// separately.
bool StartsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

// The record's memory image, compared directly with the content of FSCONFIG.HST; this works only
// while the struct's layout in memory is the layout of the file.
std::vector<uint8_t> Bytes(const FarspanConfig& config) {
    std::vector<uint8_t> bytes(sizeof config);
    std::memcpy(bytes.data(), &config, sizeof config);
    return bytes;
}

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Starts from the test's default rules, so an expectation names just the fields that differ from
// them.
FarspanConfig With(std::function<void(FarspanConfig&)> change) {
    FarspanConfig config = GameDir::DefaultConfig();
    change(config);
    return config;
}

std::string WithDirectory(std::string text, const std::string& directory) {
    // The search goes on behind the inserted path, so an '@' inside the directory's own name is
    // not replaced again and the loop ends. With "in @" and "/t/GAME" the '@' is at 3 and the next
    // search starts at 3 + 7 = 10.
    for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + directory.size()))
        text.replace(at, 1, directory);
    return text;
}

}  // namespace

TEST(Words, EveryProgramTakesItsOptionsWhereverTheyStand) {
    // Each case on a fresh game in GAME, run from its root, after a plain
    // run of farspan when ran is set. What the case leaves: Nothing (every
    // file as before), Processed (the turn ran: files changed, the run
    // finished), Undone (the files as before the plain run), Saved (only the
    // rules and the AUXHOST2.INI line written). out: what the standard
    // output starts with ("" for nothing at all, "*" unchecked); err: the
    // whole standard error. '@' stands for the game directory.
    enum class Effect { Nothing, Processed, Undone, Saved };
    struct Case {
        std::string program;
        bool ran;
        std::vector<std::string> words;
        int status;
        std::string out;
        std::string err;
        Effect effect;
    };
    // Only the start of the line: out is compared as a prefix, so what follows the parenthesis is
    // left unchecked.
    const std::string processedAlready = "This turn was processed already (";
    const std::string usage = "Usage: farspan [--again | --undo] [GAMEDIR]\n";
    // Several rows differ only in where the directory stands, such as GAME --undo and --undo GAME,
    // and must end alike. Rows with two faults or with --help beside a wrong option show that a
    // fault wins over an action that would be valid alone.
    const Case cases[] = {
        {"farspan", true, {"GAME"}, 0, processedAlready, "", Effect::Nothing},
        {"farspan", true, {"GAME", "--undo"}, 0, "Took back the run of ", "", Effect::Undone},
        {"farspan", true, {"--undo", "GAME"}, 0, "Took back the run of ", "", Effect::Undone},
        {"farspan", true, {"GAME", "--again"}, 0, "*", "", Effect::Processed},
        {"farspan", true, {"GAME", "--help"}, 0, usage, "", Effect::Nothing},
        {"farspan", true, {"GAME", "-h"}, 0, usage, "", Effect::Nothing},
        {"farspan", true, {"GAME", "--version"}, 0, "farspan 2.00\n", "", Effect::Nothing},
        {"farspan",
         true,
         {"--again", "--undo", "GAME"},
         2,
         "",
         Refused("farspan", "--again and --undo cannot go together"),
         Effect::Nothing},
        {"farspan",
         true,
         {"GAME", "--undo", "--again"},
         2,
         "",
         Refused("farspan", "--again and --undo cannot go together"),
         Effect::Nothing},
        {"farspan",
         true,
         {"GAME", "--undo", "--bogus"},
         2,
         "",
         Refused("farspan", "unknown option '--bogus' (and no directory of that name)"),
         Effect::Nothing},
        {"farspan",
         true,
         {"--help", "--bogus"},
         2,
         "",
         Refused("farspan", "unknown option '--bogus' (and no directory of that name)"),
         Effect::Nothing},
        {"farspan", false, {"GAME", "extra", "words"}, 0, "*", "", Effect::Processed},
        {"farspan", false, {"--", "GAME"}, 0, "*", "", Effect::Processed},
        // After "--" a word is a plain one: there is no directory "--undo".
        {"farspan", true, {"--", "--undo"}, 1, "*", "*", Effect::Nothing},
        {"fsconfig",
         false,
         {"GAME", "--show"},
         0,
         "NumberOfFarspans=10\nDamageToDestroy=500\n",
         "",
         Effect::Nothing},
        {"fsconfig", false, {"GAME", "--help"}, 0, UsageLine("fsconfig") + "\n", "", Effect::Nothing},
        {"fsconfig",
         false,
         {"--set", "NumberOfFarspans=12", "GAME", "further"},
         0,
         "Saved FSCONFIG.HST",
         "",
         Effect::Saved},
        {"fsconfig",
         false,
         {"GAME", "--show", "--set", "NumberOfFarspans=12"},
         2,
         "",
         Refused("fsconfig", "--show and --set cannot go together"),
         Effect::Nothing},
        {"fsconfig",
         false,
         {"--new-game", "GAME", "--show"},
         2,
         "",
         Refused("fsconfig", "--show and --new-game cannot go together"),
         Effect::Nothing},
        {"fsconfig",
         false,
         {"GAME", "--set"},
         2,
         "",
         Refused("fsconfig", "--set needs NAME=VALUE"),
         Effect::Nothing},
        {"fsconfig",
         false,
         {"GAME", "--yes"},
         2,
         "",
         Refused("fsconfig", "--yes goes only with --set or --new-game"),
         Effect::Nothing},
        {"fsconfig",
         false,
         {"--no-auxhost", "GAME"},
         2,
         "",
         Refused("fsconfig", "--no-auxhost goes only with --set or --new-game"),
         Effect::Nothing},
        {"fsconfig",
         false,
         {"GAME", "--shw"},
         2,
         "",
         Refused("fsconfig", "unknown option '--shw' (and no directory of that name)"),
         Effect::Nothing},
        {"fsmessages",
         true,
         {"GAME", "--player", "2"},
         0,
         "No messages to player 2 in @\n",
         "",
         Effect::Nothing},
        {"fsmessages",
         true,
         {"GAME", "--player"},
         2,
         "",
         Refused("fsmessages", "--player needs a player number"),
         Effect::Nothing},
        {"fsmessages",
         true,
         {"GAME", "OTHER"},
         2,
         "",
         Refused("fsmessages", "only one game directory, please ('GAME' and 'OTHER')"),
         Effect::Nothing},
        {"fsmessages",
         true,
         {"GAME", "--json"},
         2,
         "",
         Refused("fsmessages", "unknown option '--json' (and no directory of that name)"),
         Effect::Nothing},
        {"fsstatus", true, {"GAME", "--json"}, 0, "{", "", Effect::Nothing},
        {"fsstatus",
         true,
         {"GAME", "--player", "12"},
         2,
         "",
         Refused("fsstatus", "--player needs a player number from 1 to 11, not '12'"),
         Effect::Nothing},
        {"fsstatus",
         true,
         {"GAME", "--svg"},
         2,
         "",
         Refused("fsstatus", "--svg needs a file name"),
         Effect::Nothing},
        {"fsstatus",
         true,
         {"--json", "GAME", "OTHER"},
         2,
         "",
         Refused("fsstatus", "only one game directory, please ('GAME' and 'OTHER')"),
         Effect::Nothing},
        {"fsstatus",
         true,
         {"GAME", "--again"},
         2,
         "",
         Refused("fsstatus", "unknown option '--again' (and no directory of that name)"),
         Effect::Nothing},
    };
    for (const Case& c : cases) {
        std::string words;
        for (const std::string& w : c.words) words += " " + w;
        SCOPED_TRACE(c.program + words);
        ProcessGame game;
        const std::string root = game.g.Root();
        // Two snapshots are needed: initial is the game before any run and serves the Undone rows,
        // before is the state the tested words meet and serves the others.
        const auto initial = game.Files();
        if (c.ran) {
            // A fatal check: if the preparing run fails, the rows that build on a processed turn
            // would prove nothing, so the whole test ends here.
            ASSERT_EQ(RunWords(root, "farspan", {"GAME"}).status, 0);
        }
        const auto before = game.Files();
        const Apart r = RunWords(root, c.program, c.words);
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        std::string out = c.out;
        // Replaces the first '@' only, which is enough for these rows. The canonical path is used
        // because the expected text names the directory with links resolved.
        if (const size_t at = out.find('@'); at != std::string::npos)
            out.replace(at, 1, fsys::canonical(game.g.GamePath()).string());
        // The empty text has to be caught before StartsWith(), which would accept any output for
        // it.
        if (out.empty()) {
            EXPECT_EQ(r.out, "");
        } else if (out != "*") {
            EXPECT_TRUE(StartsWith(r.out, out)) << r.out;
        }
        // The standard error is compared whole; "*" is used by the row whose directory is the
        // plain word "--undo", where only the status and the untouched files count.
        if (c.err != "*") {
            EXPECT_EQ(r.err, c.err);
        }
        const auto after = game.Files();
        switch (c.effect) {
            case Effect::Nothing:
                EXPECT_EQ(Changed(before, after), std::vector<std::string>{});
                break;
            case Effect::Processed:
                // Which files the turn changes is left open here, but at least one must differ;
                // the finishing line then tells a completed run from one that broke off midway.
                EXPECT_NE(Changed(before, after), std::vector<std::string>{});
                EXPECT_NE(r.out.find("Farspan finished."), std::string::npos) << r.out;
                break;
            // Compared with initial and not with before, since the run itself has to be gone. The
            // record of the last run is taken out of both sides, so this check says nothing about
            // it, while any other leftover makes the list differ from its single entry.
            case Effect::Undone:
                // The undo keeps the run's texts in MESS.TMP, pointed at by nothing.
                EXPECT_EQ(Changed(WithoutRecord(initial), WithoutRecord(after)),
                          std::vector<std::string>{"GAME/MESS.TMP added"});
                break;
            case Effect::Saved:
                // The list is exact, so a third file fails the row. FSCONFIG.HST stands before
                // AUXHOST2.INI because Changed() lists changed files ahead of added ones.
                EXPECT_EQ(Changed(before, after),
                          (std::vector<std::string>{"GAME/FSCONFIG.HST changed", "GAME/AUXHOST2.INI added"}));
                break;
        }
    }
}

TEST(Words, FsconfigSavesWhatOkSavesAndRefusesWhatOkWouldAsk) {
    // Each case on a fresh game in GAME (farspan F04 of player 3 in slot 1,
    // NumberOfFarspans 10), fsconfig run from its root with the words and
    // GAME: its status, both outputs whole ('@' the game directory), the
    // FSCONFIG.HST it leaves (none: as it was) and AUXHOST2.INI (empty: none).
    // Every refusal saves nothing, the lock file aside.
    const auto playerPast = [](ProcessGame& game) {
        // Puts farspan F12 into slot 3. Lowering NumberOfFarspans to 2 then leaves out this one
        // alone, as F04 in slot 1 stays within the limit, which gives the "1 farspan in play
        // (F12)" of the question.
        GameBuilder(game.g).Farspan(3, MakeFarspan(12, 5, 1000, 1000, 0, 3), MakeFarspanUfo(1000, 1000, 50));
    };
    // Empties slot 1, so no farspan is in play and --new-game has nothing to ask: its row expects
    // success without --yes and an empty standard error.
    const auto noPlayers = [](ProcessGame& game) { GameBuilder(game.g).FreeSlot(1, 4); };
    const auto twoLines = [](ProcessGame& game) {
        GameDir::WriteBytes(game.g.InGame("AUXHOST2.INI"),
                            Bytes("farspan OLD\r\nOTHER.EXE\r\nFARSPAN.EXE X\r\n"));
    };
    const auto journal = [](ProcessGame& game) {
        // These bytes form no journal that could be carried forward; the row expects them to be
        // taken as an interrupted run whose changes were undone, and the file may then be gone.
        GameDir::WriteBytes(game.g.InGame("FARSPAN.JNL"), Bytes("not a journal"));
    };
    struct Case {
        std::function<void(ProcessGame&)> setUp;
        std::vector<std::string> words;
        int status;
        std::string out;
        std::string err;
        // Set means the words were accepted and gives the whole expected record; empty means a
        // refusal. It also decides below which AUXHOST2.INI is expected and which files may
        // differ.
        std::optional<FarspanConfig> saved;
        // Read only when saved is set. A refusal is measured against the file as it was before, so
        // the "" in those rows has no effect.
        std::string auxHost;
    };
    const std::string kept = "Saved FSCONFIG.HST and AUXHOST2.INI in @; the game's databases kept\n";
    const std::string nothing = "Nothing saved\n";
    const std::string line = "FARSPAN.EXE GAME\r\n";
    const std::string bad = "fsconfig: bad value for ";
    // Ends with the bare question; the rows append either the No with its hint to --yes or the
    // Yes, so both answers are tested against the same wording.
    const std::string leftOut =
        "fsconfig: 1 farspan in play (F12) is in a slot past 2: the turn will no longer process it, though "
        "it "
        "stays in FARSPAN.HST and on the players' maps until the number is raised again. Save anyway?";
    // Status 2 stands for words that are wrong in themselves, status 1 for a question left without
    // --yes. The cost row sits just over its limit: the default costs give 150 + 450 + 1500 + 500
    // = 2600, which is allowed, and SuppliesCost=501 makes it 2601. The row with Damage=300 has
    // two faults and expects both to be reported in one run.
    const Case cases[] = {
        {{},
         {"--set", "NumberOfFarspans=12"},
         0,
         kept,
         "",
         With([](auto& c) { c.NumberOfFarspans = 12; }),
         line},
        {{},
         {"--set", "ChanceLost=0.15", "--set", "MaxAlienShips=0", "--set", "CloakedCanUse=0", "--set",
          "DamageToDestroy=300", "--set", "DamageToDestroy=1500.0"},
         0,
         kept,
         "",
         With([](auto& c) {
             // Must be the single nearest to 0.15, since the record is compared byte for byte and
             // a value one step away would fail.
             c.ChanceLost = 0.15f;
             c.MaxAlienShips = 0;
             c.CloakedCanUse = 0;
             // The words set DamageToDestroy twice, to 300 and then to 1500.0: the later one wins.
             // A fraction of zero still counts as a whole number, unlike the 2.5 of the next row,
             // and 1500 is the top of the range.
             c.DamageToDestroy = 1500;
         }),
         line},
        {{},
         {"--set", "DamageToDestroy=2.5"},
         2,
         nothing,
         bad + "DamageToDestroy: '2.5' (a whole number from 250 to 1500)\n",
         {},
         ""},
        {{},
         {"--set", "ChanceLost=1,5"},
         2,
         nothing,
         bad + "ChanceLost: '1,5' (a number from 0.1 to 1)\n",
         {},
         ""},
        {{},
         {"--set", "ChanceLost=1.1"},
         2,
         nothing,
         bad + "ChanceLost: '1.1' (a number from 0.1 to 1)\n",
         {},
         ""},
        {{},
         {"--set", "NumberOfFarspans=12abc"},
         2,
         nothing,
         bad + "NumberOfFarspans: '12abc' (a whole number from 1 to 40)\n",
         {},
         ""},
        {{},
         {"--set", "NumberOfFarspans="},
         2,
         nothing,
         bad + "NumberOfFarspans: '' (a whole number from 1 to 40)\n",
         {},
         ""},
        {{},
         {"--set", "DamageToDestroy=100"},
         2,
         nothing,
         bad + "DamageToDestroy: '100' (a whole number from 250 to 1500)\n",
         {},
         ""},
        {{},
         {"--set", "VisibilityRange=70000"},
         2,
         nothing,
         bad + "VisibilityRange: '70000' (a whole number from 20 to 5000)\n",
         {},
         ""},
        {{}, {"--set", "CloakedCanUse=2"}, 2, nothing, bad + "CloakedCanUse: '2' (0 or 1)\n", {}, ""},
        {{},
         {"--set", "SuppliesCost=501"},
         2,
         nothing,
         "fsconfig: TritaniumCost, DuraniumCost, MolybdenumCost and SuppliesCost add up to 2601 (at most "
         "2600, to fit on the largest freighter)\n",
         {},
         ""},
        {{},
         {"--set", "Damage=300", "--set", "NumberOfFarspans"},
         2,
         nothing,
         "fsconfig: no item named 'Damage' (the items: NumberOfFarspans, DamageToDestroy, ChanceLost, "
         "VisibilityRange, "
         "MaxAlienShips, CloakedCanUse, GravitonicCanUse, AllowAncient, ChanceOfAlien, AllowAlienShips, "
         "NeutroniumCost, "
         "TritaniumCost, DuraniumCost, MolybdenumCost, SuppliesCost)\n"
         "fsconfig: --set needs NAME=VALUE, not 'NumberOfFarspans'\n",
         {},
         ""},
        {{},
         {"--no-auxhost", "--set", "NumberOfFarspans=12"},
         0,
         "Saved FSCONFIG.HST in @; AUXHOST2.INI left as it was; the game's databases kept\n",
         "",
         With([](auto& c) { c.NumberOfFarspans = 12; }),
         ""},
        {playerPast,
         {"--set", "NumberOfFarspans=2"},
         1,
         nothing,
         leftOut + " No: nothing was saved; --yes answers Yes\n",
         {},
         ""},
        {playerPast,
         {"--set", "NumberOfFarspans=2", "--yes"},
         0,
         kept,
         leftOut + " Yes (--yes)\n",
         With([](auto& c) { c.NumberOfFarspans = 2; }),
         line},
        {{},
         {"--new-game"},
         1,
         nothing,
         "fsconfig: 1 farspan in play (F04) will be removed. Start a new game? No: nothing was saved; --yes "
         "answers Yes\n",
         {},
         ""},
        {{},
         {"--yes", "--new-game"},
         0,
         "Saved FSCONFIG.HST and AUXHOST2.INI in @; new game databases created\n",
         "fsconfig: 1 farspan in play (F04) will be removed. Start a new game? Yes (--yes)\n",
         GameDir::DefaultConfig(),
         line},
        {noPlayers,
         {"--set", "NumberOfFarspans=3", "--new-game"},
         0,
         "Saved FSCONFIG.HST and AUXHOST2.INI in @; new game databases created\n",
         "",
         With([](auto& c) { c.NumberOfFarspans = 3; }),
         line},
        {twoLines,
         {"--set", "NumberOfFarspans=12"},
         0,
         kept,
         "fsconfig: AUXHOST2.INI starts farspan 2 times: lines 1 and 3. Each host run would run it once for "
         "each line.\n",
         With([](auto& c) { c.NumberOfFarspans = 12; }),
         "FARSPAN.EXE GAME\r\nOTHER.EXE\r\nFARSPAN.EXE X\r\n"},
        // No file: the values are set on the editor's defaults (40 farspans).
        {[](ProcessGame& game) { fsys::remove(game.g.InGame("FSCONFIG.HST")); },
         {"--set", "DamageToDestroy=600"},
         0,
         kept,
         "fsconfig: there is no FSCONFIG.HST in @: the values are set on the editor's defaults\n",
         With([](auto& c) {
             // The editor's default is 40 slots while With() starts from the test's 10, so the
             // number has to be set here although the words do not mention it.
             c.NumberOfFarspans = 40;
             c.DamageToDestroy = 600;
         }),
         line},
        // A journal left behind is recovered first, under the lock, and said.
        {journal,
         {"--set", "NumberOfFarspans=12"},
         0,
         kept,
         "fsconfig: Recovered an interrupted run: its changes were undone.\n",
         With([](auto& c) { c.NumberOfFarspans = 12; }),
         line},
    };
    for (const Case& c : cases) {
        std::string words;
        for (const std::string& w : c.words) words += " " + w;
        SCOPED_TRACE(words);
        ProcessGame game;
        // Rows with {} hold an empty std::function, and calling that would throw.
        if (c.setUp) c.setUp(game);
        // Taken after the set-up, so files the row itself wrote or removed do not count as the
        // program's changes.
        const auto before = game.Files();
        std::vector<std::string> argv = c.words;
        argv.push_back("GAME");
        const Apart r = RunWords(game.g.Root(), "fsconfig", argv);
        const std::string directory = fsys::canonical(game.g.GamePath()).string();
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, WithDirectory(c.out, directory));
        EXPECT_EQ(r.err, WithDirectory(c.err, directory));
        // Not const, because the lookups below use operator[], which puts an empty entry into the
        // map for a name that is missing.
        auto after = game.Files();
        const std::vector<uint8_t> config = after["GAME/FSCONFIG.HST"];
        // Only the chosen side is evaluated. In the row that removes FSCONFIG.HST, before.at()
        // would throw, but saved is set there and it is not reached.
        EXPECT_EQ(config, c.saved ? Bytes(*c.saved) : before.at("GAME/FSCONFIG.HST"));
        // count() asks first: a plain after[...] would add an empty AUXHOST2.INI to the map, and
        // Changed() below would report it as added. A missing file and an empty one both read as
        // "" here.
        const std::string auxHost =
            after.count("GAME/AUXHOST2.INI")
                ? std::string(after["GAME/AUXHOST2.INI"].begin(), after["GAME/AUXHOST2.INI"].end())
                : "";
        const std::string auxBefore =
            before.count("GAME/AUXHOST2.INI")
                ? std::string(before.at("GAME/AUXHOST2.INI").begin(), before.at("GAME/AUXHOST2.INI").end())
                : "";
        EXPECT_EQ(auxHost, c.saved ? c.auxHost : auxBefore);
        // Taken from what the program printed, which has already been compared with the row. The
        // rows that expect this text all have saved set, as the dereference below needs.
        const bool newGame = r.out.find("new game databases created") != std::string::npos;
        // A new game: a fresh FARSPAN.HST of NumberOfFarspans slots and 20 free alien entries.
        if (newGame) {
            // 14 bytes a slot: the row with the default rules expects 14 * 10 = 140 bytes, the one
            // with NumberOfFarspans=3 expects 42. Only the size is checked, not the content.
            EXPECT_EQ(after["GAME/FARSPAN.HST"].size(),
                      14u * static_cast<size_t>(static_cast<int16_t>(c.saved->NumberOfFarspans)));
            // 120 zero bytes are the 20 entries at 6 bytes each.
            EXPECT_EQ(after["GAME/ALIENSHP.HST"], std::vector<uint8_t>(120, 0));
        }
        // Nothing else changes; a refusal changes nothing at all.
        for (const std::string& name : Changed(before, after)) {
            // A journal may vanish only in the row whose expected text speaks of a recovery.
            if (name == "GAME/FARSPAN.JNL removed" && c.err.find("Recovered") != std::string::npos) continue;
            // The space at the end of each prefix closes the file name, since Changed() writes the
            // name, a space and what happened. Without it a file such as GAME/FSCONFIG.HST.BAK
            // would be let through as well.
            if (c.saved && (StartsWith(name, "GAME/FSCONFIG.HST ") || StartsWith(name, "GAME/AUXHOST2.INI ")))
                continue;
            // A new game may also replace the three databases; for UFO.HST this permission is the
            // only thing said about it.
            if (newGame && (StartsWith(name, "GAME/FARSPAN.HST ") || StartsWith(name, "GAME/ALIENSHP.HST ") ||
                            StartsWith(name, "GAME/UFO.HST ")))
                continue;
            // Does not end the test, so every unexpected name of every row is listed in one go.
            ADD_FAILURE() << name;
        }
    }
}

TEST(Words, FsconfigShowsTheRulesAsFarspanReadsThemAndChangesNothing) {
    // The game's FSCONFIG.HST as Name=Value lines in the record's order; no
    // file: the editor's defaults, said on the standard error; a journal
    // waiting: said, status 5; no directory: status 2. Nothing changes.
    const std::string lines =
        "NumberOfFarspans=10\nDamageToDestroy=500\nChanceLost=0.5\nVisibilityRange=50\nMaxAlienShips=20\n"
        "CloakedCanUse=1\nGravitonicCanUse=1\nAllowAncient=1\nChanceOfAlien=2\nAllowAlienShips=1\n"
        "NeutroniumCost=1000\nTritaniumCost=150\nDuraniumCost=450\nMolybdenumCost=1500\nSuppliesCost=500\n";
    struct Case {
        std::function<void(ProcessGame&)> setUp;
        // The word given after --show. One row uses the misspelt GMAE, for which no directory
        // exists.
        std::string directory;
        int status;
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        {{}, "GAME", 0, lines, ""},
        {[](ProcessGame& game) {
             FarspanConfig odd = GameDir::DefaultConfig();
             odd.CloakedCanUse = 2;  // counts as true
             odd.AllowAlienShips = 0;
             // Expected back as 0.1: the text is the short decimal, not the longer expansion of
             // the stored single.
             odd.ChanceLost = 0.1f;
             odd.NumberOfFarspans = 0;  // farspan would refuse it; shown as it is
             game.g.WriteConfig(odd);
         },
         "GAME", 0,
         "NumberOfFarspans=0\nDamageToDestroy=500\nChanceLost=0.1\nVisibilityRange=50\nMaxAlienShips=20\n"
         "CloakedCanUse=1\nGravitonicCanUse=1\nAllowAncient=1\nChanceOfAlien=2\nAllowAlienShips=0\n"
         "NeutroniumCost=1000\nTritaniumCost=150\nDuraniumCost=450\nMolybdenumCost=1500\nSuppliesCost=500\n",
         ""},
        {[](ProcessGame& game) { fsys::remove(game.g.InGame("FSCONFIG.HST")); }, "GAME", 0,
         "NumberOfFarspans=40\nDamageToDestroy=500\nChanceLost=0.5\nVisibilityRange=50\nMaxAlienShips=20\n"
         "CloakedCanUse=1\nGravitonicCanUse=1\nAllowAncient=1\nChanceOfAlien=2\nAllowAlienShips=1\n"
         "NeutroniumCost=1000\nTritaniumCost=150\nDuraniumCost=450\nMolybdenumCost=1500\nSuppliesCost=500\n",
         "fsconfig: there is no FSCONFIG.HST in @: these are the editor's defaults\n"},
        {[](ProcessGame& game) { GameDir::WriteBytes(game.g.InGame("FARSPAN.JNL"), Bytes("not a journal")); },
         "GAME", 5, "", "fsconfig: An interrupted farspan run awaits recovery: run farspan.\n"},
        {{}, "GMAE", 2, "", "fsconfig: no game directory 'GMAE'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        ProcessGame game;
        if (c.setUp) c.setUp(game);
        const auto before = game.Files();
        const Apart r = RunWords(game.g.Root(), "fsconfig", {"--show", c.directory});
        // The real game directory even in the GMAE row, whose expected text has no '@' and is not
        // altered by it.
        const std::string directory = fsys::canonical(game.g.GamePath()).string();
        EXPECT_EQ(r.status, c.status);
        // Compared as it stands, without WithDirectory(), because the output of --show never names
        // the directory in these rows.
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, WithDirectory(c.err, directory));
        EXPECT_EQ(Changed(before, game.Files()), std::vector<std::string>{});
        // Files() leaves the lock file out of its snapshot, so the comparison above could not
        // notice one; reading the rules must not leave it behind.
        EXPECT_FALSE(fsys::exists(game.g.InGame("FARSPAN.LCK")));
    }
}

TEST(Words, ShowThenSetWithItsLinesLeavesTheRulesByteForByte) {
    // Files that pass OK's check, the chance of loss over singles across its
    // whole range, and a file longer than the record (its tail stays): the
    // lines of --show given back to --set leave FSCONFIG.HST as it was.
    std::vector<std::vector<uint8_t>> files;
    const auto add = [&files](const FarspanConfig& config) { files.push_back(Bytes(config)); };
    add(GameDir::DefaultConfig());
    // A record with fields at the ends of their ranges, such as DamageToDestroy 250 and
    // VisibilityRange 5000, and with the switches off, so each differs from the default record.
    add(With([](auto& c) {
        c.NumberOfFarspans = 1;
        c.DamageToDestroy = 250;
        c.VisibilityRange = 5000;
        c.MaxAlienShips = 0;
        c.CloakedCanUse = 0;
        c.GravitonicCanUse = 0;
        c.AllowAncient = 0;
        c.ChanceOfAlien = 10;
        c.AllowAlienShips = 0;
        c.NeutroniumCost = 1500;
        // Four times 650 is 2600, exactly the sum that is still allowed; NeutroniumCost is not
        // part of that sum and may be 1500 beside it.
        c.TritaniumCost = 650;
        c.DuraniumCost = 650;
        c.MolybdenumCost = 650;
        c.SuppliesCost = 650;
    }));
    const float low = 0.1f, high = 1.0f;
    // Both ends of the range and the singles directly next to them on the inside. They come back
    // unharmed only if --show prints enough digits to tell neighbouring singles apart.
    for (float chance :
         {low, std::nextafter(low, 1.0f), 0.3f, 0.7f, 0.123456f, std::nextafter(high, 0.0f), high})
        add(With([chance](auto& c) { c.ChanceLost = chance; }));
    for (int step = 1; step < 40; ++step) {
        // Spreads 39 values between the ends, and the small last term moves them off round
        // decimals: step 20 gives about 0.1 + 0.45 + 0.000002 = 0.550002. The largest, at step 39,
        // is about 0.9775 and so stays within the range.
        const float chance =
            low + (high - low) * static_cast<float>(step) / 40.0f + 1e-7f * static_cast<float>(step);
        add(With([chance](auto& c) { c.ChanceLost = chance; }));
    }
    files.push_back(files.front());
    // Eight bytes behind a copy of the default record, the file that is longer than the record;
    // they are distinct and not zero, so a tail that is cut, cleared or moved is noticed.
    files.back().insert(files.back().end(), {1, 2, 3, 4, 5, 6, 7, 8});

    // One game serves all the files; each round starts by overwriting FSCONFIG.HST, so nothing of
    // the round before reaches it.
    ProcessGame game;
    for (const std::vector<uint8_t>& bytes : files) {
        GameDir::WriteBytes(game.g.InGame("FSCONFIG.HST"), bytes);
        const Apart shown = RunWords(game.g.Root(), "fsconfig", {"--show", "GAME"});
        // Fatal, since without a valid listing there are no lines to give back.
        ASSERT_EQ(shown.status, 0) << shown.err;
        // With --no-auxhost the save concerns FSCONFIG.HST alone. The --set pairs are appended
        // behind the directory, where options still count.
        std::vector<std::string> words = {"--no-auxhost", "GAME"};
        // Each line of --show already has the form NAME=VALUE, so it serves unchanged as the value
        // of one --set.
        for (const std::string& line : programs::LinesOf(shown.out)) {
            words.push_back("--set");
            words.push_back(line);
        }
        SCOPED_TRACE(shown.out);
        std::vector<uint8_t> cleared = bytes;
        // Zeroes the record before it is set again. Left in place, the old values would let the
        // test pass even if --set skipped a field or wrote nothing. Bytes from 32 on keep their
        // content, because --show does not print the tail and --set has to leave it alone.
        std::fill(cleared.begin(), cleared.begin() + 32, uint8_t{0});
        GameDir::WriteBytes(game.g.InGame("FSCONFIG.HST"), cleared);
        const Apart set = RunWords(game.g.Root(), "fsconfig", words);
        EXPECT_EQ(set.status, 0) << set.err;
        // The comparison covers the whole file, so it checks the restored fields, the untouched
        // tail and the length at once.
        EXPECT_EQ(GameDir::ReadBytes(game.g.InGame("FSCONFIG.HST")), bytes);
    }
}
