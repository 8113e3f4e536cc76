// fsdemo-host: plays the game host's part between two demo turns. "hostrun"
// does what a host run does to the files farspan reads: the last turn's
// messages count as delivered, every ship flies the whole way to its
// waypoint, the planets grow, NEXTTURN.HST carries the turn and its time,
// and each player gets the host's own turn message. The other
// commands give the players' orders: friendly codes and missions. Policy:
// changes only the records a command names; any file error ends the tool
// with a message and exit status 1.
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "DemoFiles.h"
#include "core/Abort.h"
#include "gamewriter/HostStep.h"
#include "hostio/Records.h"
#include "messages/MessageWriter.h"

namespace {

// Record numbers run from 1 to these limits inclusive. They bound both the checks on arguments and
// the loops in HostRun.
constexpr int kShips = 500;
constexpr int kPlanets = 500;

const char* const kUsage =
    "Usage: fsdemo-host GAMEDIR COMMAND ...\n"
    "  hostrun TURN            deliver the messages, fly every ship to its waypoint,\n"
    "                          grow the planets, stamp NEXTTURN.HST with TURN,\n"
    "                          send the host's message for TURN\n"
    "  code SHIPS CODE         friendly code of ships (SHIPS: N or FIRST-LAST)\n"
    "  travel SHIPS X Y        friendly code F and the number of the farspan at X, Y\n"
    "  mission SHIPS N [X Y]   mission N; with X Y its target is the farspan at X, Y\n"
    "  planet-code PLANET CODE friendly code of a planet\n"
    "  aliens                  print how many alien ships are in play\n"
    "  destroy-alien           the first alien ship in play is destroyed in combat\n";

// Both ends are inclusive, and a single ship has first equal to last.
struct Range {
    int first = 0, last = 0;
};

// Accepts text only if std::stoi uses up all of it: "12x" stops after 2 of 3 characters and is
// rejected. A leading minus sign passes, so callers that need a positive number check the range
// themselves.
int Number(const std::string& text) {
    size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        // Text without digits and values too large for int both throw inside stoi. Clearing used
        // sends them, and empty text, to the same DemoError below.
        used = 0;
    }
    if (used == 0 || used != text.size()) throw DemoError("not a number: " + text);
    return value;
}

Range Ships(const std::string& text) {
    // For "5-9" the dash is at index 1, giving 5 and 9. Without a dash, find returns npos, substr
    // takes the whole text, and last copies first. Text such as "-5" leaves an empty first part,
    // which Number rejects.
    const size_t dash = text.find('-');
    Range r;
    r.first = Number(text.substr(0, dash));
    r.last = dash == std::string::npos ? r.first : Number(text.substr(dash + 1));
    // Checking the low end, the high end and their order is enough to keep every number in the
    // range within 1 to kShips.
    if (r.first < 1 || r.last > kShips || r.first > r.last) throw DemoError("no such ships: " + text);
    return r;
}

// Checks the length only; the characters are stored exactly as typed.
std::string Code(const std::string& text) {
    if (text.size() != 3) throw DemoError("a friendly code has three characters: '" + text + "'");
    return text;
}

std::string Describe(const Range& r) {
    return r.first == r.last ? "ship " + std::to_string(r.first)
                             : "ships " + std::to_string(r.first) + "-" + std::to_string(r.last);
}

// The number players see of the farspan standing at (x, y).
int FarspanIdAt(const std::string& game, int x, int y) {
    DemoRecordFile farspans(game, "FARSPAN.HST");
    for (int slot = 1; slot <= 40; ++slot) {
        // Slots without an owner are passed over even if their coordinates match. The result is
        // the Id stored in the record, not the slot number, and the first match wins.
        const FarspanRecord f = farspans.Read<FarspanRecord>(slot);
        if (f.Owner > 0 && f.X == x && f.Y == y) return f.Id;
    }
    throw DemoError("no farspan at " + std::to_string(x) + ", " + std::to_string(y));
}

// Applies change to each record in the range, whoever owns the ship. The whole record is read,
// altered and written back, so fields that change doesn't touch keep their values.
template <typename Change>
void ChangeShips(const std::string& game, const Range& r, Change change) {
    DemoRecordFile ships(game, "SHIP.HST", 2);
    for (int n = r.first; n <= r.last; ++n) {
        ShipRecord s = ships.Read<ShipRecord>(n);
        change(s);
        ships.Write(n, s);
    }
}

void HostRun(const std::string& game, int turn) {
    // This must come before the AppendMessage calls at the end, or the new host messages would be
    // deleted along with the old ones. Missing files are skipped, so a game without waiting
    // messages is no error.
    for (const char* name : {"MESSPNT.TMP", "MESS.TMP"}) {
        if (FileExists(game, name)) {
            const int error = DeleteFileAt(ResolveDosPath(game, name));
            if (error != DosError::None) throw DemoError(std::string(name) + ": " + DosErrorText(error));
        }
    }

    DemoRecordFile ships(game, "SHIP.HST", 2);
    DemoRecordFile positions(game, "SHIPXY.HST");
    int moved = 0;
    for (int n = 1; n <= kShips; ++n) {
        ShipRecord s = ships.Read<ShipRecord>(n);
        if (s.Owner <= 0 || (s.WaypointDx == 0 && s.WaypointDy == 0)) continue;
        // The waypoint is stored as an offset from the ship's position: X 1000 with WaypointDx -30
        // gives 970. The offsets are then zeroed, since otherwise the next hostrun would move the
        // ship by the same distance again.
        s.X = s.X + s.WaypointDx;
        s.Y = s.Y + s.WaypointDy;
        s.WaypointDx = 0;
        s.WaypointDy = 0;
        ships.Write(n, s);
        // SHIPXY.HST holds the position a second time, so it has to follow each move for the two
        // files to agree.
        ShipXyRecord p = positions.Read<ShipXyRecord>(n);
        p.X = s.X;
        p.Y = s.Y;
        positions.Write(n, p);
        std::cout << "  host: ship " << n << " (" << s.Name.Trimmed() << ") reaches its waypoint " << s.X
                  << ", " << s.Y << "\n";
        ++moved;
    }
    if (moved == 0) std::cout << "  host: no ship has a waypoint to fly to\n";

    const GameFiles files(SystemFileSystem(), CurrentDirectory(), game, "");
    // An FsError that tests true means failure. It is rethrown as a DemoError so that main reports
    // it like the tool's other errors.
    if (const FsError e = StepHostTo(files, turn)) throw DemoError("PDATA.HST or NEXTTURN.HST: " + e.system);

    // Players are found through planet ownership. The set gives each one a single message however
    // many planets they hold, in ascending player order.
    std::set<int> players;
    DemoRecordFile planets(game, "PDATA.HST", 2);
    for (int n = 1; n <= kPlanets; ++n) {
        const int owner = planets.Read<PlanetRecord>(n).Owner;
        if (owner >= 1 && owner <= 11) players.insert(owner);
    }
    for (int player : players) {
        AppendMessage(
            ResolveDosPath(game, "MESSPNT.TMP"), ResolveDosPath(game, "MESS.TMP"), player, "h0", 0,
            JoinLines({"<<< Host >>>", "", "Turn " + std::to_string(turn) + " has been run."}, false));
    }
}

// What the host leaves of a ship lost in combat: the record is empty but for
// its number.
void DestroyFirstAlien(const std::string& game) {
    DemoRecordFile aliens(game, "ALIENSHP.HST");
    DemoRecordFile ships(game, "SHIP.HST", 2);
    for (int k = 1; k <= 20; ++k) {
        const int id = aliens.Read<AlienShipRecord>(k).ShipId;
        // Slots that don't hold a valid ship number are passed over, which also keeps the read of
        // SHIP.HST in range.
        if (id < 1 || id > kShips) continue;
        const ShipRecord s = ships.Read<ShipRecord>(id);
        // The slot in ALIENSHP.HST is never rewritten here, so a ship number alone proves nothing.
        // The ship record must still belong to owner 12.
        if (s.Owner != 12) continue;
        ShipRecord empty{};
        empty.Id = id;
        ships.Write(id, empty);
        DemoRecordFile(game, "SHIPXY.HST").Write(id, ShipXyRecord{});
        std::cout << "  host: ship " << id << " (" << s.Name.Trimmed() << ") is destroyed in combat\n";
        return;
    }
    std::cout << "  host: no alien ship to fight\n";
}

int Command(const std::vector<std::string>& args) {
    if (args.size() < 2) throw DemoError(kUsage);
    const std::string game = DemoDirectory(args[0]);
    const std::string& command = args[1];
    // The count includes GAMEDIR and the command word, so "code SHIPS CODE" needs 4.
    const auto need = [&](size_t n) {
        if (args.size() != n) throw DemoError(kUsage);
    };
    if (command == "hostrun") {
        need(3);
        HostRun(game, Number(args[2]));
    } else if (command == "code") {
        need(4);
        // The range and the code are both checked before ChangeShips starts, so a bad argument
        // leaves SHIP.HST unchanged.
        const Range r = Ships(args[2]);
        const std::string code = Code(args[3]);
        ChangeShips(game, r, [&](ShipRecord& s) { s.FriendlyCode = code; });
        std::cout << "  order: " << Describe(r) << " set friendly code " << code << "\n";
    } else if (command == "travel") {
        need(5);
        const Range r = Ships(args[2]);
        const int id = FarspanIdAt(game, Number(args[3]), Number(args[4]));
        // Always two digits, to fill the three characters of a friendly code: Id 7 gives F07 and
        // Id 23 gives F23.
        const std::string code =
            std::string("F") + static_cast<char>('0' + id / 10) + static_cast<char>('0' + id % 10);
        ChangeShips(game, r, [&](ShipRecord& s) { s.FriendlyCode = code; });
        std::cout << "  order: " << Describe(r) << " set friendly code " << code << " (to farspan #" << id
                  << " at " << args[3] << ", " << args[4] << ")\n";
    } else if (command == "mission") {
        if (args.size() != 4 && args.size() != 6) throw DemoError(kUsage);
        const Range r = Ships(args[2]);
        const int mission = Number(args[3]);
        // Here -1 means that no coordinates were given, in which case the ships keep the
        // MissionTarget they already have. A failed lookup throws before any ship is changed.
        const int target = args.size() == 6 ? FarspanIdAt(game, Number(args[4]), Number(args[5])) : -1;
        ChangeShips(game, r, [&](ShipRecord& s) {
            s.Mission = mission;
            if (target >= 0) s.MissionTarget = target;
        });
        std::cout << "  order: " << Describe(r) << " set mission " << mission;
        if (target >= 0) std::cout << " with target farspan #" << target;
        std::cout << "\n";
    } else if (command == "planet-code") {
        need(4);
        const int planet = Number(args[2]);
        if (planet < 1 || planet > kPlanets) throw DemoError("no such planet: " + args[2]);
        const std::string code = Code(args[3]);
        DemoRecordFile planets(game, "PDATA.HST", 2);
        PlanetRecord p = planets.Read<PlanetRecord>(planet);
        p.FriendlyCode = code;
        planets.Write(planet, p);
        std::cout << "  order: planet " << planet << " set friendly code " << code << "\n";
    } else if (command == "aliens") {
        need(2);
        DemoRecordFile aliens(game, "ALIENSHP.HST");
        int inPlay = 0;
        for (int k = 1; k <= 20; ++k) inPlay += aliens.Read<AlienShipRecord>(k).ShipId > 0 ? 1 : 0;
        // Prints the bare number, without the "host:" prefix of the other output.
        std::cout << inPlay << "\n";
    } else if (command == "destroy-alien") {
        need(2);
        DestroyFirstAlien(game);
    } else {
        throw DemoError(kUsage);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Command(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const DemoError& e) {
        // The usage text already ends in a newline while the other messages don't, so one is added
        // only where it is lacking.
        std::cerr << "fsdemo-host: " << e.what() << (std::string(e.what()).back() == '\n' ? "" : "\n");
    } catch (const UnhandledFileError& e) {
        std::cerr << "fsdemo-host: " << UnhandledFileErrorLine(e) << "\n";
    }
    // Reached only after one of the handlers above; success returns from inside the try block.
    return 1;
}
