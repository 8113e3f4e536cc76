// The construction phase: a ship builds a farspan at its own position, paying
// fuel, minerals and supplies, in the lowest free slot (which keeps its Id) and
// a free record among the first 100 of UFO.HST, at least 5.01 light years from
// every planet. A ship that is refused keeps its cargo and no record is
// written. With no free slot or no free UFO record the phase ends.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/Distance.h"
#include "core/NumberText.h"
#include "core/Numeric.h"
#include "data/UfoMirror.h"
#include "farspan/FarspanMessages.h"
#include "farspan/FarspanSearch.h"
#include "farspan/Operations.h"

namespace {

OrderEvent BuildStep(OrderStep step, int s) {
    OrderEvent e;
    e.order = Order::Build;
    e.step = step;
    e.ship = s;
    return e;
}

constexpr double kFarthestLooked = 5000;
// A planet at this distance or less, rounded to whole light years, is too close.
constexpr int kTooClose = 5;

struct PlanetCheck {
    bool farEnough = true;
    int nearest = 0;  // 0: no planet nearer than 5000 light years
};

// The planets' positions as the phase has read them: each planet is read at
// the first scan that reaches it, and kept, since no order moves a planet.
struct PlanetPositions {
    int read = 0;  // planets 1 to read are in x and y
    int16_t x[kMaxPlanets + 1]{};
    int16_t y[kMaxPlanets + 1]{};
};

// The first planet within 5 light years (rounded) ends the search: that is
// the one named, not necessarily the nearest. Distances are worked out from
// the full coordinates, so planets thousands of light years off are far.
// A rounded distance below 5.01 is a distance below 5.5 (5.5 itself rounds
// to 6), and a planet can only be nearer than the nearest so far when its
// distance is at most half a light year under that one's rounded distance:
// only those distances are rounded.
PlanetCheck CheckPlanets(Run& run, PlanetPositions& planets, const ShipRecord& ship) {
    PlanetCheck check;
    double smallest = kFarthestLooked;
    const int shipX = ship.X;
    const int shipY = ship.Y;
    for (int p = 1; p <= kMaxPlanets; ++p) {
        if (p > planets.read) {
            PlanetXyRecord planet{};
            run.io.ReadPlanetXy(planet, p);
            planets.x[p] = planet.X;
            planets.y[p] = planet.Y;
            planets.read = p;
        }
        const auto dx = static_cast<float>(std::abs(planets.x[p] - shipX));
        const auto dy = static_cast<float>(std::abs(planets.y[p] - shipY));
        const float distance = Distance(dx, dy);
        if (distance < static_cast<float>(kTooClose) + 0.5F) {
            check.farEnough = false;
            check.nearest = p;
            break;
        }
        if (distance <= smallest - 0.5) {
            const double rounded = RoundHalfEven(distance);
            if (rounded < smallest) {
                smallest = rounded;
                check.nearest = p;
            }
        }
    }
    return check;
}

// True when the farspan was built.
bool Build(Run& run, PlanetPositions& positions, ShipRecord& ship, int s, int slot, int ufoRecord) {
    run.Report(BuildStep(OrderStep::Begun, s));
    const PlanetCheck planets = CheckPlanets(run, positions, ship);
    std::string planetName(20, ' ');
    if (planets.nearest != 0) {
        PlanetName name{};
        run.io.ReadPlanetName(name, planets.nearest);
        planetName = name.Name.ZerosAsBlanks();
    }
    if (!planets.farEnough) {
        TooCloseNotice(run, ship.Owner, s);
        OrderEvent refused = BuildStep(OrderStep::TooCloseToPlanet, s);
        refused.name = TrimRight(planetName);
        refused.limit = kTooClose;
        run.Report(refused);
        return false;
    }
    // The first kind short, in the order of the hold, is the one reported.
    for (const Cargo kind : kCargoKinds) {
        if (ship.Cargo[kind] < CostOf(run.config, kind)) {
            OrderEvent refused = BuildStep(OrderStep::MissingMaterial, s);
            refused.material = kind;
            refused.have = ship.Cargo[kind];
            refused.need = CostOf(run.config, kind);
            run.Report(refused);
            return false;
        }
    }

    for (const Cargo kind : kCargoKinds) ship.Cargo[kind] = ship.Cargo[kind] - CostOf(run.config, kind);
    run.io.WriteShip(ship, s);
    FarspanRecord built = run.Slot(slot);
    built.Owner = ship.Owner;
    built.X = ship.X;
    built.Y = ship.Y;
    built.Damage = 0;
    built.UfoRecord = ufoRecord;
    built.TimesUsed = 0;
    OrderEvent done = BuildStep(OrderStep::Built, s);
    done.slot = slot;
    done.farspan = built;
    run.Report(done);
    FarspanBuiltNotice(run, ship.Owner, built.Id);
    run.io.WriteUfo(PlayerFarspanUfo(built, planetName, run.config.VisibilityRange), ufoRecord);
    run.Slot(slot) = built;
    run.WriteSlot(slot);
    return true;
}

}  // namespace

void ProcessConstruction(Run& run) {
    // The free slot and the free UFO record change only when a farspan is
    // built, so they are looked for again only then.
    int slot = 0;
    int ufoRecord = 0;
    bool looked = false;
    const auto positions = std::make_unique<PlanetPositions>();
    for (int s = 1; s <= kMaxShips; ++s) {
        if (!looked) {
            slot = FreeFarspanSlot(run);
            if (slot == 0) {
                OrderEvent cancelled = BuildStep(OrderStep::NoFreeSlot, 0);
                cancelled.limit = run.NumberOfFarspans();
                run.Report(cancelled);
                return;
            }
            ufoRecord = FindFreeUfoRecord(run.io);
            if (ufoRecord == 0) {
                OrderEvent cancelled = BuildStep(OrderStep::NoFreeUfoRecord, 0);
                cancelled.limit = kFarspanUfoLimit;
                run.Report(cancelled);
                return;
            }
            looked = true;
        }
        if ((run.ShipFlags[s] & BuildRequest) == 0) continue;
        ShipRecord ship{};
        if (!run.io.ReadShip(ship, s)) continue;
        // An emptied record is no ship; a farspan it built would have no owner.
        if (ship.Owner <= 0) continue;
        if (Build(run, *positions, ship, s, slot, ufoRecord)) looked = false;
    }
}
