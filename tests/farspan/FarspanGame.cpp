/*
 * Writes the game the farspan tests start from and turns a finished run into values they can
 * compare. Tests call SetUpGame first and add ships, farspans or moved planets afterwards, since
 * it places all 500 planets itself. After the run, Section cuts one phase out of the log, and
 * Mails gives recipient and text in the form Note builds for the expected side.
 */
#include "FarspanGame.h"

#include <algorithm>

#include "main/Phases.h"
#include "messages/MessageWriter.h"
#include "support/GameBuilder.h"

FarspanConfig TestConfig() {
    FarspanConfig c = GameDir::DefaultConfig();
    c.AllowAlienShips = 0;
    return c;
}

std::string AdjectiveOf(int race) {
    std::string a = "Race" + std::to_string(race) + "ish";
    // Race4ish has 8 characters and gets four blanks, Race11ish has 9 and gets three.
    a.resize(12, ' ');
    return a;
}

void SetUpGame(GameDir& g, const FarspanConfig& config) {
    GameBuilder game(g);
    game.Config(config);
    game.PlanetsFarAway(500);
    for (int p = 1; p <= 500; ++p) game.PlanetName(p, "Planet " + std::to_string(p));
    std::vector<std::string> adjectives;
    for (int r = 1; r <= 11; ++r) adjectives.push_back(AdjectiveOf(r));
    game.Races(adjectives);
}

namespace {

bool IsProgressLine(const std::string& line) {
    if (line == "Farspan finished.") return true;
    // The phase list supplies the delimiters, so any other line counts as output of the phase
    // before it.
    for (const Phase& p : FarspanPhases())
        if (line == p.progress) return true;
    return false;
}

}  // namespace

bool PhaseRan(const TurnResult& r, const std::string& progress) {
    return std::find(r.log.begin(), r.log.end(), progress) != r.log.end();
}

std::vector<std::string> Section(const TurnResult& r, const std::string& progress) {
    auto it = std::find(r.log.begin(), r.log.end(), progress);
    if (it == r.log.end()) return {};
    std::vector<std::string> lines;
    for (++it; it != r.log.end() && !IsProgressLine(*it); ++it) lines.push_back(*it);
    return lines;
}

std::vector<Mail> Mails(const GameDir& g) {
    std::vector<Mail> out;
    for (const auto& m : g.Messages()) out.emplace_back(m.recipient, m.text);
    return out;
}

Mail Note(int recipient, const std::vector<std::string>& lines, bool crAfterLast, int number) {
    std::vector<std::string> all = {kMessageBanner, ""};
    all.insert(all.end(), lines.begin(), lines.end());
    return {recipient, MessageHeader("a0", number) + JoinLines(all, crAfterLast)};
}

float CheckValue(int tenths) {
    // The half puts the value in the middle of its step, away from rounding at the edges: 1 gives
    // 0.0005, and 1000 gives 0.9995, still below 1.
    return (static_cast<float>(tenths) - 0.5f) / 1000.0f;
}

ShipRecord ShipAt(int id, int owner, int x, int y, const std::string& code, int mission) {
    ShipRecord s = MakeShip(id, owner, x, y, code, mission);
    s.Cargo[Cargo::Neutronium] = 100;
    return s;
}
