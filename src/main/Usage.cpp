/*
 * Reads the command line of the four programs and holds the words they print about it: usage
 * texts, versions and complaints. ReadProgramWords joins the option tables into one rule list,
 * hands it to ReadCommandWords, then checks what the tables alone cannot say: pairs that exclude
 * each other, options that need a companion, player numbers. A fault leaves through
 * RefuseArgument, which quotes the first line of the usage text. The tables are constant, and
 * nothing else here is kept between calls. Faults are looked for before --help is answered, so a
 * faulty line gets its complaint even with --help on it.
 */
#include "main/Usage.h"

#include <cstdio>
#include <iostream>
#include <iterator>

#include "core/CommandLine.h"
#include "core/ExitStatus.h"
#include "hostio/GameFacts.h"
#include "store/GameFiles.h"
#include "turn/Driver.h"

namespace {

// The result points to a literal, so ReportOutOfMemory can print it without allocating. The return
// after the switch covers a value outside the enumerators.
const char* Name(Program program) {
    switch (program) {
        case Program::Farspan:
            return "farspan";
        case Program::Fsconfig:
            return "fsconfig";
        case Program::Fsmessages:
            return "fsmessages";
        case Program::Fsstatus:
            return "fsstatus";
    }
    return "farspan";
}

// The options of each program besides --help, -h and --version, which all
// of them answer; an option with a value takes the next word, whatever it is.
struct ProgramOption {
    Program program;
    // A second string in the rule marks an option that takes a value and says what the value is;
    // without it the option stands alone.
    OptionRule rule;
};

// An option that two programs share has a row for each, as --player does. A new option needs its
// row here and its lines in the usage text below; nothing derives one from the other.
const ProgramOption kOptions[] = {
    {Program::Farspan, {"--again"}},
    {Program::Farspan, {"--undo"}},
    {Program::Fsconfig, {"--show"}},
    {Program::Fsconfig, {"--set", "NAME=VALUE"}},
    {Program::Fsconfig, {"--new-game"}},
    {Program::Fsconfig, {"--yes"}},
    {Program::Fsconfig, {"--no-auxhost"}},
    {Program::Fsmessages, {"--player", "a player number"}},
    {Program::Fsstatus, {"--player", "a player number"}},
    {Program::Fsstatus, {"--json"}},
    {Program::Fsstatus, {"--svg", "a file name"}},
};

// -h and --help are separate entries, so a test for help has to ask for both.
const OptionRule kUsageOptions[] = {{"--help"}, {"-h"}, {"--version"}};

// Two options of a program that cannot go together.
struct Conflict {
    Program program;
    // Which of the two comes first matters only for the wording of the complaint.
    const char* first;
    const char* second;
};

// farspan's main tests --again before --undo, so without the first row a line with both would
// process the turn again and ignore --undo. --show is paired with every other option of fsconfig;
// --set and --new-game have no row, as one save may do both.
const Conflict kConflicts[] = {
    {Program::Farspan, "--again", "--undo"},       {Program::Fsconfig, "--show", "--set"},
    {Program::Fsconfig, "--show", "--new-game"},   {Program::Fsconfig, "--show", "--yes"},
    {Program::Fsconfig, "--show", "--no-auxhost"},
};

// An option that means something only beside a save without the screen.
const char* const kSaveOnlyOptions[] = {"--yes", "--no-auxhost"};

// The synopsis has to stay the first line, since UsageLine cuts the text after it. The exit
// numbers are plain text: a change of a status constant has to be repeated here by hand.
const char* const kFarspanUsage =
    "Usage: farspan [--again | --undo] [GAMEDIR]\n"
    "The turn processor of the farspan add-on for VGA Planets 3. Run it in the\n"
    "host's directory after every host run: it carries out the players' farspan\n"
    "orders (build, repair, attack, travel), brings in, moves and restocks the\n"
    "alien ships, sends the players their messages and reports every step on\n"
    "the console and in GAMEDIR\\FARSPAN.LOG.\n"
    "\n"
    "  GAMEDIR    the game directory; without it, the current directory.\n"
    "             File names are found whatever their letter case.\n"
    "\n"
    "Reads   from GAMEDIR: FSCONFIG.HST, SHIP.HST, SHIPXY.HST, PDATA.HST, UFO.HST,\n"
    "        XYPLAN.DAT, FARSPAN.HST, ALIENSHP.HST, RACE.NM (else ./RACE.NM);\n"
    "        from the current directory: PLANET.NM, HULLSPEC.DAT.\n"
    "Writes  changed records of SHIP.HST, SHIPXY.HST, UFO.HST, FARSPAN.HST and\n"
    "        ALIENSHP.HST; messages appended to MESSPNT.TMP and MESS.TMP;\n"
    "        FARSPAN.LOG, new at every run; FARSPAN.LST, the record of the run.\n"
    "Exit    0  the turn completed (or an interrupted run was found completed)\n"
    "        1  stopped before any change: no game directory or log, no or a bad\n"
    "           configuration, a file that cannot be opened, ambiguous names\n"
    "        2  a bad argument\n"
    "        3  an error or a stop signal before the turn's changes were applied:\n"
    "           undone, no file of the game was changed\n"
    "        4  another farspan or fsconfig is working on the game\n"
    "        5  an interrupted run cannot be recovered, or the turn's changes did\n"
    "           not all reach the files: FARSPAN.JNL is kept for the next run\n"
    "\n"
    "A turn is processed once: while the host's files are as the last run left\n"
    "them, farspan changes nothing.\n"
    "  --again     process the turn once more all the same\n"
    "  --undo      take back the last run (while no file it wrote has changed)\n"
    "  -h, --help  print this text\n"
    "  --version   print the version\n"
    "Options count wherever they stand; after -- every word is a plain one.\n";

// The synopsis stays on one line however long it grows: a line break in it would shorten what
// RefuseArgument prints.
const char* const kFsconfigUsage =
    "Usage: fsconfig [--show | [--set NAME=VALUE]... [--new-game] [--yes] [--no-auxhost]] [GAMEDIR]\n"
    "The host's editor for the farspan rules of a game: number of farspans,\n"
    "damage that destroys one, chance of loss in hyperspace, visibility, alien\n"
    "ships, who may use farspans and what building one costs. OK saves the\n"
    "rules, registers farspan in AUXHOST2.INI and, when the host answers Yes,\n"
    "prepares the farspan data for a new game.\n"
    "\n"
    "  GAMEDIR    the game directory; without it, the current directory.\n"
    "\n"
    "Without a screen, for scripts and automatic hosts:\n"
    "  --show            print the rules, one Name=Value line each; changes nothing\n"
    "  --set NAME=VALUE  change one item (repeat it for each), check the whole\n"
    "                    configuration as OK does and save as OK with No does\n"
    "  --new-game        save, then prepare a new game as OK with Yes does\n"
    "  --yes             answer Yes to the questions OK would ask (lowering the\n"
    "                    number below a player's farspan, a new game over\n"
    "                    farspans in play); without it they refuse, nothing saved\n"
    "  --no-auxhost      leave AUXHOST2.INI as it is\n"
    "\n"
    "Reads   GAMEDIR\\FSCONFIG.HST when present.\n"
    "Writes  GAMEDIR\\FSCONFIG.HST and AUXHOST2.INI; for a new game also UFO.HST\n"
    "        (old farspan records removed, the ancient farspan placed), a fresh\n"
    "        FARSPAN.HST and a fresh ALIENSHP.HST.\n"
    "Exit    0  saved, shown, or left without saving\n"
    "        1  a file error, or a question without --yes: nothing saved\n"
    "        2  a bad argument, name or value, or no terminal: nothing saved\n"
    "        4  another farspan or fsconfig is working on the game\n"
    "        5  an interrupted run or save awaits recovery, or a save did not\n"
    "           reach every file: FARSPAN.JNL is kept for the next start\n"
    "\n"
    "  -h, --help  print this text\n"
    "  --version   print the version\n"
    "Options count wherever they stand; after -- every word is a plain one.\n";

// The range 1 to 11 stands here, in the text for fsstatus and in PlayerNumberError's sentence,
// while the test itself is IsPlayer; they have to change together.
const char* const kFsmessagesUsage =
    "Usage: fsmessages [--player N] [GAMEDIR]\n"
    "Lists the messages waiting in a game directory for the players, the host's\n"
    "own and the farspan add-on's: number, recipient, header and text.\n"
    "\n"
    "  GAMEDIR      the game directory; without it, the current directory.\n"
    "  --player N   only the messages to player N (1 to 11).\n"
    "\n"
    "Reads   GAMEDIR\\MESSPNT.TMP and GAMEDIR\\MESS.TMP. Writes nothing.\n"
    "Exit    0 when listed; 1 when the message files are damaged (what they\n"
    "        hold is still shown); 2 for a wrong argument or directory.\n"
    "\n"
    "  -h, --help  print this text\n"
    "  --version   print the version\n"
    "Options count wherever they stand; after -- every word is a plain one.\n";

const char* const kFsstatusUsage =
    "Usage: fsstatus [--player N] [--json] [--svg FILE] [GAMEDIR]\n"
    "Shows a game's farspans at a glance and checks it before the host runs:\n"
    "where each file was found, the rules in force, the farspans, the alien\n"
    "ships, what the next run will do with this turn's orders (a dry run that\n"
    "changes nothing), and the checks, each naming its fix.\n"
    "\n"
    "  GAMEDIR      the game directory; without it, the current directory.\n"
    "  --player N   only the farspans and orders of player N (1 to 11).\n"
    "  --json       the same as one JSON document (its shape is in fsstatus(1)).\n"
    "  --svg FILE   also draw the map of the galaxy into FILE (SVG).\n"
    "\n"
    "Reads   the files farspan reads. Writes nothing of the game, takes no lock.\n"
    "Exit    0 when the next run would complete, 1 when it would stop (the\n"
    "        reason is printed last), 2 for a bad argument or a map file that\n"
    "        cannot be written.\n"
    "\n"
    "  -h, --help  print this text\n"
    "  --version   print the version\n"
    "Options count wherever they stand; after -- every word is a plain one.\n";

}  // namespace

std::string UsageText(Program program) {
    switch (program) {
        case Program::Farspan:
            return kFarspanUsage;
        case Program::Fsconfig:
            return kFsconfigUsage;
        case Program::Fsmessages:
            return kFsmessagesUsage;
        case Program::Fsstatus:
            return kFsstatusUsage;
    }
    return kFarspanUsage;
}

// Called from the bad_alloc handlers around the mains. An exception thrown there would leave main
// and end in std::terminate, so the line goes out in two fputs calls instead of one joined
// std::string.
int ReportOutOfMemory(Program program) {
    // No allocation here: the line is written as it stands.
    std::fputs(Name(program), stderr);
    std::fputs(": not enough memory\n", stderr);
    return kStatusOutOfMemory;
}

std::string VersionText(Program program) {
    return std::string(Name(program)) + " " + kVersion + "\n";
}

std::string UsageLine(Program program) {
    const std::string text = UsageText(program);
    // For fsmessages this gives "Usage: fsmessages [--player N] [GAMEDIR]" without its line break,
    // which the caller adds. A text with no break would come back whole, as find then returns
    // npos.
    return text.substr(0, text.find('\n'));
}

// The first fault found ends the reading, so at most one complaint is printed. "fsconfig --help
// --show --yes" returns 2 and not the usage text, because the pair is refused before --help is
// looked at. The mains use words only when no status comes back.
std::optional<int> ReadProgramWords(Program program, const std::vector<std::string>& arguments,
                                    FileSystem& fs, const std::string& currentDirectory, CommandWords& words,
                                    std::ostream& out, std::ostream& err) {
    std::vector<OptionRule> rules(std::begin(kUsageOptions), std::end(kUsageOptions));
    // Only the program's own rows are added, so an option of another program, such as --json given
    // to farspan, is unknown here.
    for (const ProgramOption& option : kOptions)
        if (option.program == program) rules.push_back(option.rule);
    // The callback tells a directory whose name looks like an option from a mistyped option; a
    // relative name is looked up from currentDirectory.
    words = ReadCommandWords(arguments, rules, [&](const std::string& word) {
        const GameFiles directory(fs, currentDirectory, word, GamePathFromArgument(word));
        // Two spellings of one name are a directory too: the program names them.
        return directory.DirectoryExists() || directory.DirectoryClash().has_value();
    });
    // The grammar's own fault goes first, since the checks below count on a complete reading.
    if (!words.error.empty()) return RefuseArgument(program, words.error, err);
    for (const Conflict& conflict : kConflicts) {
        if (conflict.program == program && words.Has(conflict.first) && words.Has(conflict.second))
            return RefuseArgument(
                program, std::string(conflict.first) + " and " + conflict.second + " cannot go together",
                err);
    }
    // Without --set or --new-game, fsconfig's main never copies these two options into its
    // request, so they would have no effect on the forms. Beside --show they were already refused
    // as a conflict.
    if (program == Program::Fsconfig && !words.Has("--set") && !words.Has("--new-game")) {
        for (const char* option : kSaveOnlyOptions)
            if (words.Has(option))
                return RefuseArgument(program, std::string(option) + " goes only with --set or --new-game",
                                      err);
    }
    if (program == Program::Fsmessages || program == Program::Fsstatus) {
        // farspan and fsconfig let further words pass; the two readers do not. Dereferencing
        // gameDirectory counts on the first plain word having gone there before any went into
        // further.
        if (!words.further.empty())
            return RefuseArgument(program,
                                  "only one game directory, please ('" + *words.gameDirectory + "' and '" +
                                      words.further.front() + "')",
                                  err);
        // Every --player is checked, although the mains use only the last: "--player x --player 3"
        // is refused. Once this has passed, the std::stoi calls in the mains cannot throw.
        for (const std::string& number : words.All("--player"))
            if (const std::string error = PlayerNumberError(number); !error.empty())
                return RefuseArgument(program, error, err);
        // Only an empty name is caught here; whether the map can be written shows when fsstatus
        // opens it. fsmessages has no --svg row, so its list is empty.
        for (const std::string& name : words.All("--svg"))
            if (name.empty()) return RefuseArgument(program, "--svg needs a file name", err);
    }
    // With both on the line, help wins over --version.
    if (words.Has("--help") || words.Has("-h")) {
        out << UsageText(program);
    } else if (words.Has("--version")) {
        out << VersionText(program);
    } else {
        return std::nullopt;
    }
    out.flush();
    return kStatusCompleted;
}

// Returning the status lets a caller print and leave in one statement. An empty --svg name gives
// "fsstatus: --svg needs a file name", the usage line, then "Try 'fsstatus --help'."
int RefuseArgument(Program program, const std::string& error, std::ostream& err) {
    err << Name(program) << ": " << error << "\n"
        << UsageLine(program) << "\nTry '" << Name(program) << " --help'.\n";
    err.flush();
    return kStatusBadArgument;
}

std::string PlayerNumberError(const std::string& number) {
    // The order matters: std::stoi throws on an empty word, on letters and on a number too large
    // for int, so it runs only on one or two digits. "07" passes as 7, "007" fails on its length,
    // "+5" on its sign, and "12" reaches IsPlayer.
    if (number.empty() || number.size() > 2 || number.find_first_not_of("0123456789") != std::string::npos ||
        !IsPlayer(std::stoi(number)))
        return "--player needs a player number from 1 to 11, not '" + number + "'";
    return "";
}
