// Alien ships roam from planet to planet: a ship standing on the point it was
// last sent to is sent at warp 9 to a planet drawn from the first 50 (by
// planet number) within 200 light years. The host does the moving. Policy: a
// pick is drawn for every alien ship, so the draws do not depend on which
// ships have arrived; a ship with no planet in range keeps its record as it
// is; a record no longer owned by the aliens (lost in hyperspace earlier in
// this run) is not touched, its entry is freed by the next run's check.
#include <algorithm>
#include <cstdlib>

#include "aliens/AlienTable.h"
#include "aliens/Aliens.h"
#include "core/Distance.h"
#include "core/NumberText.h"
#include "core/Numeric.h"
#include "core/OneBased.h"

namespace {

constexpr int kMaxCandidates = 50;
constexpr double kRange = 200;

using PlanetPositions = OneBased<PlanetXyRecord, kMaxPlanets>;
// Picks 1 to the number found, as a draw numbers them.
using Candidates = OneBased<int, kMaxCandidates>;

// Planets within range of (x, y), by planet number, at most 50.
int FindCandidates(const PlanetPositions& planets, int x, int y, Candidates& candidates) {
    int count = 0;
    for (int j = 1; j <= kMaxPlanets; ++j) {
        const PlanetXyRecord& planet = planets[j];
        const int dx = std::abs(planet.X - x);
        const int dy = std::abs(planet.Y - y);
        const double distance = RoundHalfEven(Distance(static_cast<float>(dx), static_cast<float>(dy)));
        if (distance > kRange) continue;
        if (count == kMaxCandidates) break;
        candidates[++count] = j;
    }
    return count;
}

}  // namespace

void MoveAlienShips(Run& run) {
    PlanetPositions planets{};
    for (int j = 1; j <= kMaxPlanets; ++j) run.io.ReadPlanetXy(planets[j], j);

    Candidates candidates{};
    const int inPlay = AlienEntriesInPlay(run.config.MaxAlienShips);
    for (int k = 1; k <= inPlay; ++k) {
        AlienShipRecord& entry = run.aliens[k];
        if (entry.ShipId <= 0) continue;
        ShipRecord ship{};
        run.io.ReadShip(ship, entry.ShipId);
        if (ship.Owner != kAlienRace) continue;

        const int count = FindCandidates(planets, ship.X, ship.Y, candidates);
        const int pick = run.random.Draw(count);
        const bool onTarget = entry.TargetX == ship.X && entry.TargetY == ship.Y;
        if (onTarget && count > 0) {
            const int p = candidates[std::clamp(pick, 1, count)];
            const PlanetXyRecord& planet = planets[p];
            ship.WaypointDx = planet.X - ship.X;
            ship.WaypointDy = planet.Y - ship.Y;
            entry.TargetX = planet.X;
            entry.TargetY = planet.Y;
            ship.Speed = 9;
            run.LogLine("    Ship #" + NumberText(static_cast<int>(entry.ShipId)) + " on course to planet #" +
                        NumberText(p));
            run.io.WriteAlienRecord(entry, k);
        }
        run.io.WriteShip(ship, entry.ShipId);
    }
}
