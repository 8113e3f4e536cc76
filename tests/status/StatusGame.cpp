/*
 * Writes a whole game into a directory of its own and runs the built programs on it as separate
 * processes. The constructor lays down every file first; the Put methods then add records to the
 * same directory, and Status or Farspan run last, reading what is on disk. Text and Lines make an
 * output comparable, and SectionOf cuts one section out of such lines.
 */
#include "StatusGame.h"

#include <algorithm>
#include <iterator>

#include "data/UfoMirror.h"
#include "support/GameBuilder.h"

namespace {

// Race n is at index n - 1.
const char* const kRaces[11] = {"Quorlith", "Brannic", "Veshari", "Ulmok", "Tessar", "Orvane",
                                "Kethri",   "Mallox",  "Sundar",  "Ixxen", "Pavoni"};

// The search resumes behind the inserted text, so a replacement that contains from is not replaced
// again. from must not be empty: it would match everywhere and the loop would not end.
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
    GameBuilder game(g);
    game.Config(config);
    game.Zeroed("GAME/SHIP.HST", 500);
    game.Zeroed("GAME/SHIPXY.HST", 500);
    game.Zeroed("GAME/PDATA.HST", 500);
    game.Zeroed("GAME/ALIENSHP.HST", 20);
    // Starts with no records; the farspans put later bring theirs.
    game.Zeroed("GAME/UFO.HST", 0);
    const struct {
        int x, y;
        const char* name;
    } planets[] = {{1500, 1500, "Aldara"}, {2500, 2500, "Brask"}, {1500, 2500, "Corvin"}};
    for (int p = 1; p <= 3; ++p) {
        game.PlanetAt(p, planets[p - 1].x, planets[p - 1].y);
        game.PlanetName(p, planets[p - 1].name);
    }
    HullRecord scout{};
    scout.Name = "Ember Class Scout";
    scout.FuelTank = 90;
    scout.BeamCount = 2;
    HullRecord rook{};
    rook.Name = "Rook Class Freighter";
    rook.FuelTank = 740;
    game.Hull(1, scout);
    game.Hull(2, rook);
    game.Races(std::vector<std::string>(std::begin(kRaces), std::end(kRaces)));
    // Frees the slots before slot 1 is filled; the other way round, F01 would be lost.
    for (int slot = 1; slot <= 10; ++slot) game.FreeSlot(slot, slot);
    game.Farspan(1, MakeFarspan(1, 12, 2000, 2000, 0, 1, 0), AncientFarspanUfo());
    // The host starts farspan from ROOT, as fsconfig GAME run there writes it.
    GameDir::WriteBytes(g.InGame("AUXHOST2.INI"), {'F', 'A', 'R', 'S', 'P', 'A', 'N', '.', 'E', 'X', 'E', ' ',
                                                   'G', 'A', 'M', 'E', '\r', '\n'});
}

// The slot serves as the farspan's id too, and ufoRecord links the two records written.
void StatusGame::PutFarspan(int slot, int owner, int x, int y, int ufoRecord, int damage,
                            int timesUsed) const {
    GameBuilder(g).Farspan(slot, MakeFarspan(slot, owner, x, y, damage, ufoRecord, timesUsed),
                           MakeFarspanUfo(x, y, 50));
}

// Hull 2 has a tank of 740, so the 100 fuel fits; the scout's holds 90.
ShipRecord StatusGame::ShipOf(int id, int owner, int x, int y, const std::string& code, int mission,
                              const std::string& name) {
    ShipRecord s = MakeShip(id, owner, x, y, code, mission);
    s.Cargo[Cargo::Neutronium] = 100;
    s.Name = name.empty() ? "Ship " + std::to_string(id) : name;
    s.HullType = 2;
    return s;
}

void StatusGame::PutShip(int id, int owner, int x, int y, const std::string& code, int mission,
                         const std::string& name) const {
    PutShip(ShipOf(id, owner, x, y, code, mission, name));
}

void StatusGame::PutShip(const ShipRecord& s) const {
    GameBuilder(g).Ship(s);
}

// Runs from ROOT because PLANET.NM and HULLSPEC.DAT are looked for in the current directory. The
// arguments reach the shell unquoted, so a test may pass redirections but must quote paths itself.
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

// Works on a copy, so the caller's output keeps the real path.
std::vector<std::string> StatusGame::Lines(const programs::Output& out) const {
    programs::Output replaced = out;
    replaced.text = Text(out);
    return replaced.Lines();
}

std::vector<std::string> StatusGame::Log() const {
    return GameDir::SplitLines(GameDir::ReadBytes(g.InGame("FARSPAN.LOG")));
}

// The title must equal a whole line. A missing section yields one line saying so, which tells it
// from an empty section.
std::vector<std::string> SectionOf(const std::vector<std::string>& lines, const std::string& title) {
    std::vector<std::string> section;
    auto it = std::find(lines.begin(), lines.end(), title);
    if (it == lines.end()) return {"(no section " + title + ")"};
    for (++it; it != lines.end() && !it->empty(); ++it) section.push_back(*it);
    return section;
}
