#include "StatusGame.h"

#include <algorithm>

#include "data/UfoMirror.h"

namespace {

const char* const kRaces[11] = {"Quorlith", "Brannic", "Veshari", "Ulmok", "Tessar", "Orvane",
                                "Kethri",   "Mallox",  "Sundar",  "Ixxen", "Pavoni"};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

FarspanConfig StatusGame::Config() {
    return GameDir::DefaultConfig();
}

StatusGame::StatusGame(const FarspanConfig& config) {
    g.WriteConfig(config);
    GameDir::WriteBytes(g.InGame("SHIP.HST"), std::vector<uint8_t>(2 + 500 * sizeof(ShipRecord), 0));
    GameDir::WriteBytes(g.InGame("SHIPXY.HST"), std::vector<uint8_t>(500 * sizeof(ShipXyRecord), 0));
    GameDir::WriteBytes(g.InGame("PDATA.HST"), std::vector<uint8_t>(2 + 500 * sizeof(PlanetRecord), 0));
    GameDir::WriteBytes(g.InGame("ALIENSHP.HST"), std::vector<uint8_t>(20 * sizeof(AlienShipRecord), 0));
    GameDir::WriteBytes(g.InGame("UFO.HST"), {});
    const struct {
        int x, y;
        const char* name;
    } planets[] = {{1500, 1500, "Aldara"}, {2500, 2500, "Brask"}, {1500, 2500, "Corvin"}};
    for (int p = 1; p <= 3; ++p) {
        PlanetXyRecord xy{};
        xy.X = planets[p - 1].x;
        xy.Y = planets[p - 1].y;
        g.PutPlanetXy(p, xy);
        g.PutPlanetName(p, planets[p - 1].name);
    }
    HullRecord scout{};
    scout.Name = "Ember Class Scout";
    scout.FuelTank = 90;
    scout.BeamCount = 2;
    HullRecord rook{};
    rook.Name = "Rook Class Freighter";
    rook.FuelTank = 740;
    g.PutHull(1, scout);
    g.PutHull(2, rook);
    std::vector<std::string> adjectives;
    for (const char* r : kRaces) adjectives.push_back(r);
    g.WriteRaceAdjectives(adjectives);
    for (int slot = 1; slot <= 10; ++slot) {
        FarspanRecord free = MakeFarspan(slot, 0, -1, -1);
        g.PutFarspan(slot, free);
    }
    g.PutFarspan(1, MakeFarspan(1, 12, 2000, 2000, 0, 1, 0));
    UfoObjectRecord ancient = AncientFarspanUfo();
    g.PutUfo(1, ancient);
}

void StatusGame::PutFarspan(int slot, int owner, int x, int y, int ufoRecord, int damage,
                            int timesUsed) const {
    g.PutFarspan(slot, MakeFarspan(slot, owner, x, y, damage, ufoRecord, timesUsed));
    g.PutUfo(ufoRecord, MakeFarspanUfo(x, y, 50));
}

void StatusGame::PutShip(int id, int owner, int x, int y, const std::string& code, int mission,
                         const std::string& name) const {
    ShipRecord s = MakeShip(id, owner, x, y, code, mission);
    s.Cargo[Cargo::Neutronium] = 100;
    s.Name = name.empty() ? "Ship " + std::to_string(id) : name;
    s.HullType = 2;
    g.PutShip(id, s);
    ShipXyRecord xy{};
    xy.X = x;
    xy.Y = y;
    xy.Owner = owner;
    g.PutShipXy(id, xy);
}

programs::Output StatusGame::Status(const std::string& arguments, bool noGame) const {
    const std::string program = (programs::BuildDirectory() / "fsstatus").string();
    return programs::RunCommand("cd " + programs::Quoted(g.Root()) + " && " + programs::Quoted(program) +
                                " " + arguments + (noGame ? "" : " GAME"));
}

programs::Output StatusGame::Farspan() const {
    const std::string program = (programs::BuildDirectory() / "farspan").string();
    return programs::RunCommand("cd " + programs::Quoted(g.Root()) + " && " + programs::Quoted(program) +
                                " GAME");
}

std::string StatusGame::Text(const programs::Output& out) const {
    return Replace(out.text, g.Root(), "ROOT");
}

std::vector<std::string> StatusGame::Lines(const programs::Output& out) const {
    programs::Output replaced = out;
    replaced.text = Text(out);
    return replaced.Lines();
}

std::vector<std::string> StatusGame::Log() const {
    return GameDir::SplitLines(GameDir::ReadBytes(g.InGame("FARSPAN.LOG")));
}

std::vector<std::string> SectionOf(const std::vector<std::string>& lines, const std::string& title) {
    std::vector<std::string> section;
    auto it = std::find(lines.begin(), lines.end(), title);
    if (it == lines.end()) return {"(no section " + title + ")"};
    for (++it; it != lines.end() && !it->empty(); ++it) section.push_back(*it);
    return section;
}
