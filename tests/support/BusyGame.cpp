/*
 * Builds the busy game in memory through a GameBuilder, then writes the same image to disk, so a
 * test can start from either form. The image is made while the members are initialised, and the
 * constructor body then writes it into g, over the empty host files that GameDir has just made.
 * Image() adds the random values to a copy, so the stored image stays without them.
 */
#include "support/BusyGame.h"

#include "support/GameBuilder.h"

namespace {

// A ship of the busy game: its reserved spans hold bytes that a careless
// write would lose, and its mission target is set.
ShipRecord Busy(ShipRecord s) {
    // The two spans get different patterns, so a write that mixes them up shows as well as one
    // that clears them.
    for (auto& b : s.Reserved37) b = 0xA5;
    for (auto& b : s.Reserved75) b = 0x5A;
    s.MissionTarget = 12;
    return s;
}

GameImage MakeBusyImage() {
    GameImage image;
    GameBuilder game(image);
    game.Config(DefaultConfig());

    UfoObjectRecord foreign{};
    foreign.Color = 3;
    foreign.Name = "Someone else's";
    foreign.ParentId = 7;
    game.Ufo(1, foreign);
    UfoObjectRecord ancient = MakeFarspanUfo(2000, 2000, 5000);
    ancient.Name = "Ancient Farspan";
    game.Farspan(1, MakeFarspan(1, 12, 2000, 2000, 0, 2), ancient);
    // Slot, id and UFO record are separate numbers: slot 2 holds farspan 7 shown by UFO record 3,
    // slot 3 holds farspan 12 shown by record 4.
    game.Farspan(2, MakeFarspan(7, 3, 1500, 1500, 40, 3, 20), MakeFarspanUfo(1500, 1500, 300));
    game.Farspan(3, MakeFarspan(12, 5, 2500, 2500, 100, 4, 20), MakeFarspanUfo(2500, 2500, 300));
    const int freeIds[] = {23, 34, 45, 56, 67, 78, 89};
    for (int slot = 4; slot <= 10; ++slot) game.FreeSlot(slot, freeIds[slot - 4]);

    ShipRecord traveller = Busy(MakeShip(1, 3, 1500, 1500, "F12"));
    traveller.Cargo[Cargo::Neutronium] = 100;
    traveller.HullType = 1;
    ShipRecord alien = Busy(MakeShip(2, 12, 1000, 1000, "xyz"));
    alien.HullType = 5;
    alien.Damage = 30;
    ShipRecord attacker = Busy(MakeShip(3, 5, 2500, 2500, "AFS"));
    attacker.BeamType = 7;
    attacker.BeamCount = 6;
    attacker.HullType = 1;
    ShipRecord builder = Busy(MakeShip(4, 4, 3000, 100, "BFS"));
    // Every amount exceeds the default build cost: 1200 neutronium against 1000 leaves 200 over,
    // 200 tritanium against 150 leaves 50.
    builder.Cargo[Cargo::Neutronium] = 1200;
    builder.Cargo[Cargo::Tritanium] = 200;
    builder.Cargo[Cargo::Duranium] = 500;
    builder.Cargo[Cargo::Molybdenum] = 1600;
    builder.Cargo[Cargo::Supplies] = 600;
    ShipRecord repairer = Busy(MakeShip(5, 6, 1500, 1500, "RFS"));
    repairer.Cargo[Cargo::Supplies] = 100;
    const ShipRecord idle = Busy(MakeShip(6, 0, 0, 0, "   "));
    for (const ShipRecord& s : {traveller, alien, attacker, builder, repairer, idle}) game.Ship(s, 100);
    game.Alien(1, MakeAlienEntry(2, 1000, 1000));
    for (int k = 2; k <= 20; ++k) game.Alien(k, AlienShipRecord{});

    game.PlanetsFarAway(500);
    // Has to follow PlanetsFarAway, which puts planet 1 at (7, 3001); this moves it to 100 units
    // from alien ship 2.
    game.PlanetAt(1, 1100, 1000);
    for (int p = 1; p <= 500; ++p) game.PlanetName(p, "World " + std::to_string(p));
    PlanetRecord asking{};
    asking.Owner = 4;
    asking.FriendlyCode = "con";
    game.Planet(1, asking);
    game.Planet(500, PlanetRecord{});
    for (int h = 1; h <= 105; ++h) {
        HullRecord hull{};
        hull.Name = "Hull " + std::to_string(h);
        hull.FuelTank = 400;
        hull.Crew = 100;
        hull.Mass = 150;
        hull.Cargo = 120;
        hull.TorpedoLaunchers = h % 3;
        hull.BeamCount = 4;
        game.Hull(h, hull);
    }
    game.Races({"Solar", "Lizard", "Bird", "Fascist", "Privateer", "Cyborg", "Crystal", "Empire", "Robotic",
                "Rebel", "Colonial"});
    // A count of 2, then 8 bytes a message: recipient 1 from byte 1 with length 5, recipient 2
    // from byte 6 with length 7. Together they use exactly the 12 bytes of MESS.TMP below.
    game.File("GAME/MESSPNT.TMP", {2, 0, 1, 0, 1, 0, 0, 0, 5, 0, 2, 0, 6, 0, 0, 0, 7, 0});
    game.File("GAME/MESS.TMP", std::vector<uint8_t>(12, 77));
    return image;
}

}  // namespace

BusyGame::BusyGame() : image(MakeBusyImage()) {
    g.Write(image);
}

GameImage BusyGame::Image() const {
    GameImage withRandoms = image;
    withRandoms.randoms = randoms;
    return withRandoms;
}
