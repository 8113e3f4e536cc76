#include "main/Usage.h"

#include <cstdio>
#include <iostream>

#include "core/ExitStatus.h"
#include "hostio/GameFacts.h"
#include "turn/Driver.h"

namespace {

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
    "\n"
    "A turn is processed once: while the host's files are as the last run left\n"
    "them, farspan changes nothing.\n"
    "  --again    process the turn once more all the same\n"
    "  --undo     take back the last run (while no file it wrote has changed)\n"
    "  --help     print this text\n"
    "  --version  print the version\n";

const char* const kFsconfigUsage =
    "Usage: fsconfig [GAMEDIR]\n"
    "The host's editor for the farspan rules of a game: number of farspans,\n"
    "damage that destroys one, chance of loss in hyperspace, visibility, alien\n"
    "ships, who may use farspans and what building one costs. OK saves the\n"
    "rules, registers farspan in AUXHOST2.INI and, when the host answers Yes,\n"
    "prepares the farspan data for a new game.\n"
    "\n"
    "  GAMEDIR    the game directory; without it, the current directory.\n"
    "\n"
    "Reads   GAMEDIR\\FSCONFIG.HST when present.\n"
    "Writes  GAMEDIR\\FSCONFIG.HST and AUXHOST2.INI; for a new game also UFO.HST\n"
    "        (old farspan records removed, the ancient farspan placed), a fresh\n"
    "        FARSPAN.HST and a fresh ALIENSHP.HST.\n"
    "\n"
    "  --help     print this text\n"
    "  --version  print the version\n";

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
    "  --help     print this text\n"
    "  --version  print the version\n";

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
    "  --help     print this text\n"
    "  --version  print the version\n";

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

int ReportOutOfMemory(Program program) {
    // No allocation here: the line is written as it stands.
    std::fputs(Name(program), stderr);
    std::fputs(": not enough memory\n", stderr);
    return kStatusOutOfMemory;
}

std::string VersionText(Program program) {
    return std::string(Name(program)) + " " + kVersion + "\n";
}

std::optional<int> AnswerUsageRequest(Program program, int argc, const char* const* argv, std::ostream& out) {
    if (argc < 2 || argv[1] == nullptr) return std::nullopt;
    const std::string first = argv[1];
    if (first == "--help") {
        out << UsageText(program);
    } else if (first == "--version") {
        out << VersionText(program);
    } else {
        return std::nullopt;
    }
    out.flush();
    return 0;
}

std::optional<int> AnswerUsageRequest(Program program, int argc, const char* const* argv) {
    return AnswerUsageRequest(program, argc, argv, std::cout);
}

std::string PlayerNumberError(const std::string& number) {
    if (number.empty() || number.size() > 2 || number.find_first_not_of("0123456789") != std::string::npos ||
        !IsPlayer(std::stoi(number)))
        return "--player needs a player number from 1 to 11, not '" + number + "'";
    return "";
}
