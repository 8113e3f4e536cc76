/*
 * Builds on disk a game in which the farspan actions, the alien ships and the message files all
 * have something to work on. The constructor writes the records through g, and some later steps
 * read back or replace earlier ones, so their order counts. Image then copies that directory into
 * memory for tests that damage it.
 */
#include "BusyGame.h"

namespace {

// The two spans get different patterns, so bytes moved from one to the other would show as well.
ShipRecord Busy(ShipRecord s) {
    // Reserved spans that a careless write would lose.
    for (auto& b : s.Reserved37) b = 0xA5;
    for (auto& b : s.Reserved75) b = 0x5A;
    s.MissionTarget = 12;
    return s;
}

}  // namespace

BusyGame::BusyGame() {
    g.WriteConfig(GameDir::DefaultConfig());
    UfoObjectRecord foreign{};
    foreign.Color = 3;
    foreign.Name = "Someone else's";
    foreign.ParentId = 7;
    g.PutUfo(1, foreign);
    UfoObjectRecord ancient = MakeFarspanUfo(2000, 2000, 5000);
    ancient.Name = "Ancient Farspan";
    g.PutUfo(2, ancient);
    g.PutUfo(3, MakeFarspanUfo(1500, 1500, 300));
    g.PutUfo(4, MakeFarspanUfo(2500, 2500, 300));
    // Slots 1 to 3 pair with UFO records 2 to 4 through the sixth argument, and the coordinates
    // must agree: slot 2 holds ID 7 at (1500, 1500), as does UFO record 3.
    g.PutFarspan(1, MakeFarspan(1, 12, 2000, 2000, 0, 2));
    g.PutFarspan(2, MakeFarspan(7, 3, 1500, 1500, 40, 3, 20));
    g.PutFarspan(3, MakeFarspan(12, 5, 2500, 2500, 100, 4, 20));
    // Slot n takes freeIds[n - 4], so slot 4 gets 23 and slot 10 gets 89.
    const int freeIds[] = {23, 34, 45, 56, 67, 78, 89};
    for (int n = 4; n <= 10; ++n) g.PutFarspan(n, MakeFarspan(freeIds[n - 4], 0, -1, -1));

    // Starts at the farspan with ID 7; the code F12 carries the ID of the farspan in slot 3.
    ShipRecord traveller = Busy(MakeShip(1, 3, 1500, 1500, "F12"));
    traveller.Cargo[Cargo::Neutronium] = 100;
    traveller.HullType = 1;
    g.PutShip(1, traveller);
    ShipRecord alien = Busy(MakeShip(2, 12, 1000, 1000, "xyz"));
    alien.HullType = 5;
    alien.Damage = 30;
    g.PutShip(2, alien);
    ShipRecord attacker = Busy(MakeShip(3, 5, 2500, 2500, "AFS"));
    attacker.BeamType = 7;
    attacker.BeamCount = 6;
    attacker.HullType = 1;
    g.PutShip(3, attacker);
    ShipRecord builder = Busy(MakeShip(4, 4, 3000, 100, "BFS"));
    builder.Cargo[Cargo::Neutronium] = 1200;
    builder.Cargo[Cargo::Tritanium] = 200;
    builder.Cargo[Cargo::Duranium] = 500;
    builder.Cargo[Cargo::Molybdenum] = 1600;
    builder.Cargo[Cargo::Supplies] = 600;
    g.PutShip(4, builder);
    ShipRecord repairer = Busy(MakeShip(5, 6, 1500, 1500, "RFS"));
    repairer.Cargo[Cargo::Supplies] = 100;
    g.PutShip(5, repairer);
    g.PutShip(6, Busy(MakeShip(6, 0, 0, 0, "   ")));
    // Reads the stored ships back so that both files agree on position and owner, hence after the
    // PutShip calls.
    for (int s = 1; s <= 6; ++s) {
        const ShipRecord ship = g.Ship(s);
        ShipXyRecord xy{};
        xy.X = ship.X;
        xy.Y = ship.Y;
        xy.Owner = ship.Owner;
        xy.Mass = 100;
        g.PutShipXy(s, xy);
    }
    AlienShipRecord entry{};
    entry.ShipId = 2;
    entry.TargetX = 1000;
    entry.TargetY = 1000;
    g.PutAlien(1, entry);
    for (int k = 2; k <= 20; ++k) g.PutAlien(k, AlienShipRecord{});

    g.PutPlanetsFarAway(500);
    // Planet 1 is put 100 units from alien ship 2, after the bulk placement so that this position
    // stands.
    PlanetXyRecord near{};
    near.X = 1100;
    near.Y = 1000;
    g.PutPlanetXy(1, near);
    for (int p = 1; p <= 500; ++p) g.PutPlanetName(p, "World " + std::to_string(p));
    PlanetRecord asking{};
    asking.Owner = 4;
    asking.FriendlyCode = "con";
    g.PutPlanet(1, asking);
    g.PutPlanet(500, PlanetRecord{});
    for (int h = 1; h <= 105; ++h) {
        HullRecord hull{};
        hull.Name = "Hull " + std::to_string(h);
        hull.FuelTank = 400;
        hull.Crew = 100;
        hull.Mass = 150;
        hull.Cargo = 120;
        hull.TorpedoLaunchers = h % 3;
        hull.BeamCount = 4;
        g.PutHull(h, hull);
    }
    g.WriteRaceAdjectives({"Solar", "Lizard", "Bird", "Fascist", "Privateer", "Cyborg", "Crystal", "Empire",
                           "Robotic", "Rebel", "Colonial"});
    // In little-endian order: two entries, one starting at 1 with length 5, one at 6 with length
    // 7. Together they cover the 12 bytes of MESS.TMP.
    GameDir::WriteBytes(g.InGame("MESSPNT.TMP"), {2, 0, 1, 0, 1, 0, 0, 0, 5, 0, 2, 0, 6, 0, 0, 0, 7, 0});
    GameDir::WriteBytes(g.InGame("MESS.TMP"), std::vector<uint8_t>(12, 77));
}

GameImage BusyGame::Image() const {
    GameImage image = GameImage::FromDirectory(g.Root());
    image.randoms = randoms;
    return image;
}
