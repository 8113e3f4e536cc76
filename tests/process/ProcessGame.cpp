#include "ProcessGame.h"

#include <filesystem>

#include "Spawn.h"

ProcessGame::ProcessGame() {
    g.WriteConfig(GameDir::DefaultConfig());
    PlanetRecord planet{};
    planet.Owner = 6;
    planet.FriendlyCode = "con";
    g.PutPlanet(1, planet);
    g.PutShip(1, MakeShip(1, 3, 1000, 1000, "abc"));
    g.PutShipXy(1, ShipXyRecord{});
    g.PutPlanetXy(1, PlanetXyRecord{});
    g.PutUfo(1, MakeFarspanUfo(2000, 2000, 50));
    g.PutFarspan(1, MakeFarspan(4, 3, 2000, 2000, 0, 1, 2));
    g.PutAlien(1, AlienShipRecord{});
    g.WriteRaceAdjectives({"Feds", "Lizards", "Birds", "Fascists", "Privateers", "Cyborgs"});
}

std::vector<std::string> ProcessGame::Argv() const {
    return {BuiltProgram("farspan"), "GAME"};
}

std::map<std::string, std::vector<uint8_t>> ProcessGame::Files() const {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(g.Root())) {
        const std::string below = std::filesystem::relative(entry.path(), g.Root()).string();
        if (entry.is_directory()) {
            files[below + "/"] = {};
        } else if (below != "GAME/FARSPAN.LOG") {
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
