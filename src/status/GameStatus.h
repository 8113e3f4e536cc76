// What fsstatus knows about a game: where each file was found, the rules in
// force, the farspans, the alien ships, the preview of this turn's orders and
// the checks. Gathered once by reading the game's files (never writing them);
// the text report, the JSON document and the map are all drawn from it.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "data/FarspanConfig.h"
#include "platform/FileSystem.h"

// "F07": a farspan as players name it in a travel code.
inline std::string FarspanName(int id) {
    std::string digits = std::to_string(id < 0 ? 0 : id);
    if (digits.size() < 2) digits = "0" + digits;
    return "F" + digits;
}

// One file of the game as a run of farspan would look for it.
struct FileFinding {
    std::string name;                     // the DOS name: SHIP.HST
    std::string lookedFor;                // the name as the run builds it: GAME\SHIP.HST
    std::string path;                     // the native path it resolves to
    bool inGameDirectory = true;          // else in the current directory
    EntryKind kind = EntryKind::Missing;  // what stands there (a link's target)
    bool link = false;                    // a symbolic link
    bool writable = false;
    bool runWrites = false;  // the run changes it (or creates it)
    int64_t size = 0;
    int lookUpError = 0;  // a DOS error number: the name could not be looked up (kind is then Other)
    // The rules or a record file, whose reading or opening as the run makes
    // it fails: the run stops on it.
    bool openStops = false;
};

// One line of the rules: a numbered configuration item with its range, or a
// toggle (item 0).
struct RuleLine {
    int item = 0;
    std::string label;
    std::string value;  // as the text shows it: "0.1", "250", "yes"
    std::string range;
    bool bad = false;
    double number = 0;    // the value itself (a toggle: 0 or 1)
    bool toggle = false;  // a yes-or-no rule
};

struct FarspanRow {
    int slot = 0;
    int id = 0;
    int owner = 0;
    std::string ownerName;  // the race's adjective, "ancient" for race 12
    int x = 0, y = 0;
    int nearestPlanet = 0;  // 0: no planet known
    std::string planetName;
    int planetDistance = 0;
    int damage = 0;
    float damagePercent = 0;  // of DamageToDestroy
    int timesUsed = 0;
    int ufoRecord = 0;
    int ufoParentId = 0;  // of that record as it stands in UFO.HST
    bool ancient = false;
    bool beyondNumberOfFarspans = false;  // the run ignores it; players still see it
};

struct AlienRow {
    int entry = 0;
    int ship = 0;
    std::string hull;
    int x = 0, y = 0;
    int targetX = 0, targetY = 0;
    int targetPlanet = 0;  // the planet at the point it was sent to, 0: none there
    std::string targetName;
    int fuel = 0;
    int ammunition = 0;
    bool inPlay = true;  // entries beyond MaxAlienShips are neither moved nor restocked
};

// One ship's farspan order and what the next run does with it.
struct OrderRow {
    int ship = 0;
    int owner = 0;
    std::string ownerName;
    std::string shipName;
    std::string order;  // "build", "repair", "attack", "jump"
    int target = 0;     // the farspan Id a jump names
    int x = 0, y = 0;
    bool done = false;                 // the run carries it out
    std::string outcome;               // in words: what happens, or why not
    std::vector<std::string> chances;  // outcomes left to chance ("by chance: ...")
    std::vector<std::string> log;      // the lines the run logs for this ship
};

// A finding that names its fix. A stopping one means the next run stops.
struct Check {
    bool stops = false;
    std::string text;
};

struct PlanetDot {
    int id = 0;
    int x = 0, y = 0;
    std::string name;
};

// The first line when an interrupted run's recovery would stop the next run.
constexpr const char* kCannotBeRecoveredNotice =
    "An interrupted farspan run cannot be recovered as the game stands: see its STOP under Checks.";

// A line of the host's AUXHOST2.INI that starts farspan, and where the
// game directory it gives farspan leads from the current directory.
struct AuxHostLineRow {
    int number = 0;          // from 1
    std::string text;        // the line as written (DOS text)
    std::string argument;    // the game directory it gives farspan (empty: the current one)
    std::string directory;   // that directory as a native path
    bool leadsHere = false;  // it is this game's directory
    int lookUpError = 0;     // a DOS error number: the directory could not be looked up
};

// The host's AUXHOST2.INI in the game directory.
struct AuxHostFinding {
    std::string path;    // its native path
    bool found = false;  // there and read
    std::vector<AuxHostLineRow> lines;
};

struct GameStatus {
    // Said before the report: a run in progress, an interrupted run awaiting
    // recovery (or one that cannot be recovered), or that the game could not
    // be checked for either; empty when there is nothing to say.
    std::string notice;
    std::string directory;  // the game directory as a native path
    // The host's turn from NEXTTURN.HST and its time as people read it
    // ("2027-01-03 12:00:00"); none when the game has no stamp of 20 bytes.
    std::optional<int> hostTurn;
    std::string hostTime;
    std::vector<FileFinding> files;
    bool configRead = false;
    FarspanConfig config{};
    std::vector<RuleLine> rules;
    std::vector<FarspanRow> farspans;
    std::vector<AlienRow> aliens;
    std::vector<OrderRow> orders;
    bool ordersPreviewed = false;  // false when the dry run could not be made
    std::vector<Check> checks;
    AuxHostFinding auxHost;
    std::vector<PlanetDot> planets;
    std::vector<std::string> raceNames;  // adjectives of races 1 to 11 (index 0 unused)
    // The next run stops: the reason, as the run itself would give it.
    std::optional<std::string> stopReason;
};
