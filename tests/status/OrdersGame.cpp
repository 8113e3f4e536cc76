/*
 * Fills an already constructed StatusGame with farspans, ships and one alien whose codes, cargo,
 * weapons and positions differ from case to case. The configuration comes separately from
 * OrdersConfig, because MakeOrdersGame only adds records to the game it is given. Loaded and Armed
 * take a ship by value and return the changed copy, so they can wrap ShipOf inside the ship list.
 */
#include "OrdersGame.h"

#include "support/GameBuilder.h"

namespace {

// A ship of the orders game with these minerals aboard.
ShipRecord Loaded(ShipRecord s, int tritanium, int supplies) {
    // These amounts are the same for every loaded ship, so only tritanium and supplies set them
    // apart: Mason has 150 and 500, Digger 10 and 500.
    s.Cargo[Cargo::Neutronium] = 1000;
    s.Cargo[Cargo::Tritanium] = tritanium;
    s.Cargo[Cargo::Duranium] = 450;
    s.Cargo[Cargo::Molybdenum] = 1500;
    s.Cargo[Cargo::Supplies] = supplies;
    return s;
}

ShipRecord Armed(ShipRecord s, int beamType, int beamCount) {
    s.BeamType = beamType;
    s.BeamCount = beamCount;
    return s;
}

}  // namespace

FarspanConfig OrdersConfig() {
    FarspanConfig c = StatusGame::Config();
    c.CloakedCanUse = 0;
    return c;
}

void MakeOrdersGame(StatusGame& game) {
    game.PutFarspan(2, 1, 2100, 1900, 2, 100, 31);
    game.PutFarspan(3, 2, 1900, 2120, 3);

    // Built ahead of the list because its hull type is set after ShipOf returns.
    ShipRecord shade = StatusGame::ShipOf(11, 3, 2000, 2000, "F03", 9, "Shade");
    shade.HullType = 21;
    for (const ShipRecord& s : {
             // Positions matter: Tinker, Patcher and Spark share (2100, 1900) with farspan 2, and
             // Lance sits on farspan 3 at (1900, 2120).
             Loaded(StatusGame::ShipOf(1, 1, 2200, 2200, "BFS", 0, "Mason"), 150, 500),
             Loaded(StatusGame::ShipOf(2, 2, 1502, 1502, "BFS", 0, "Surveyor"), 150, 500),
             Loaded(StatusGame::ShipOf(3, 3, 2300, 2300, "BFS", 0, "Digger"), 10, 500),
             Loaded(StatusGame::ShipOf(4, 1, 2100, 1900, "RFS", 0, "Tinker"), 0, 100),
             Loaded(StatusGame::ShipOf(5, 4, 2100, 1900, "RFS", 0, "Patcher"), 0, 3),
             Armed(StatusGame::ShipOf(6, 3, 1900, 2120, "AFS", 0, "Lance"), 7, 6),
             Armed(StatusGame::ShipOf(7, 4, 2000, 2000, "AFS", 0, "Ember"), 4, 2),
             StatusGame::ShipOf(8, 2, 2000, 2000, "F02", 0, "Courier"),
             StatusGame::ShipOf(9, 3, 2000, 2000, "F09", 0, "Seeker"),
             StatusGame::ShipOf(10, 1, 1000, 1000, "F03", 0, "Wanderer"),
             shade,
             Armed(StatusGame::ShipOf(12, 4, 2100, 1900, "AFS", 0, "Spark"), 1, 4),
         })
        game.PutShip(s);

    ShipRecord alien = MakeShip(400, 12, 1600, 1600, "zq!");
    alien.HullType = 1;
    alien.Cargo[Cargo::Neutronium] = 90;
    alien.Ammunition = 0;
    alien.Name = "Alien Marauder";
    GameBuilder build(game.g);
    build.Put("GAME/SHIP.HST", alien.Id, alien);  // its SHIPXY.HST record stays empty
    // The 400 must match alien.Id.
    build.Alien(1, MakeAlienEntry(400, 1500, 1500));
}
