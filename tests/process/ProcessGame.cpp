/*
 * Builds a small game on disk, gives the command line that runs farspan on it and takes snapshots
 * of what a run leaves, so that a test can compare two states byte for byte. The constructor fills
 * g, Files() reads the tree below g.Root() into a map, and Changed() turns two such maps into
 * lines of difference. What varies from run to run is left out or blanked while the snapshot is
 * taken, so Changed() can compare plainly.
 */
#include "ProcessGame.h"

#include <filesystem>

#include "store/LastRun.h"
#include "support/GameBuilder.h"
#include "support/Programs.h"

ProcessGame::ProcessGame() {
    GameBuilder game(g);
    game.Config(DefaultConfig());
    PlanetRecord planet{};
    planet.Owner = 6;
    planet.FriendlyCode = "con";
    game.Planet(1, planet);
    game.PlanetAt(1, 0, 0);
    ShipRecord repairer = MakeShip(1, 3, 2000, 2000, "RFS");
    repairer.Cargo[Cargo::Supplies] = 100;
    game.Put("GAME/SHIP.HST", 1, repairer);
    game.Put("GAME/SHIPXY.HST", 1, ShipXyRecord{});  // one record, empty
    game.Farspan(1, MakeFarspan(4, 3, 2000, 2000, 60, 1, 2), MakeFarspanUfo(2000, 2000, 50));
    game.Alien(1, AlienShipRecord{});
    game.Races({"Feds", "Lizards", "Birds", "Fascists", "Privateers", "Cyborgs"});
}

std::vector<std::string> ProcessGame::Argv() const {
    return {BuiltProgram("farspan"), "GAME"};
}

namespace {

// The record of the last run with its time (the machine's clock) left out;
// a record that does not decode is kept as it is.
std::vector<uint8_t> WithoutRunTime(const std::vector<uint8_t>& bytes) {
    LastRun record;
    // Bytes that do not decode go into the snapshot unaltered, so a damaged record still shows as
    // a difference.
    if (!DecodeLastRun(bytes, record)) return bytes;
    record.run.time.clear();
    return EncodeLastRun(record);
}

}  // namespace

ProcessGame::FileMap ProcessGame::Files() const {
    FileMap files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(g.Root())) {
        const std::string below = std::filesystem::relative(entry.path(), g.Root()).string();
        // The link test must come first: is_directory() and is_regular_file() follow a link and
        // would list it as its target.
        if (entry.is_symlink()) {
            const std::string target = std::filesystem::read_symlink(entry.path()).string();
            files[below + " -> " + target] = {};
        } else if (entry.is_directory()) {
            files[below + "/"] = {};
        } else if (!entry.is_regular_file()) {
            files[below + " (not a file)"] = {};  // never read: a FIFO would wait
        } else if (entry.path().filename() == "FARSPAN.LST") {
            files[below] = WithoutRunTime(GameDir::ReadBytes(entry.path().string()));
        } else if (below != "GAME/FARSPAN.LOG" && below != "GAME/FARSPAN.LCK") {
            files[below] = GameDir::ReadBytes(entry.path().string());
        }
    }
    return files;
}

std::vector<std::string> ProcessGame::Log() const {
    std::vector<std::string> lines;
    for (const std::string& line : GameDir::SplitLines(GameDir::ReadBytes(g.InGame("FARSPAN.LOG"))))
        if (line.rfind("Free Memory:", 0) != 0 && line.rfind("FSConfig resides in:", 0) != 0)
            lines.push_back(line);
    return lines;
}

std::vector<std::string> Changed(const ProcessGame::FileMap& before, const ProcessGame::FileMap& after) {
    std::vector<std::string> changed;
    // Removed and changed names come first and added ones after them, each group in the map's name
    // order; an expected list must be written in that order.
    for (const auto& [name, bytes] : before) {
        const auto it = after.find(name);
        if (it == after.end())
            changed.push_back(name + " removed");
        else if (it->second != bytes)
            changed.push_back(name + " changed");
    }
    for (const auto& [name, bytes] : after)
        if (before.count(name) == 0) changed.push_back(name + " added");
    return changed;
}
