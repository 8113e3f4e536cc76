/*
 * Fills a StatusGame with farspans, ships and an alien at fixed points. Ships that need cargo,
 * beams or another hull are put first, then read back, changed and stored again, so that order
 * must stay.
 */
#include "BusyGame.h"

// MakeBusyGame does not write this configuration itself.
FarspanConfig BusyConfig() {
    FarspanConfig c = StatusGame::Config();
    c.CloakedCanUse = 0;
    return c;
}

void MakeBusyGame(StatusGame& game) {
    game.PutFarspan(2, 1, 2100, 1900, 2, 100, 31);
    game.PutFarspan(3, 2, 1900, 2120, 3);

    // Only tritanium and supplies vary: ship 3 gets 10 tritanium where ships 1 and 2 get 150.
    const auto cargo = [&](int id, int tritanium, int supplies) {
        ShipRecord s = game.g.Ship(id);
        s.Cargo[Cargo::Neutronium] = 1000;
        s.Cargo[Cargo::Tritanium] = tritanium;
        s.Cargo[Cargo::Duranium] = 450;
        s.Cargo[Cargo::Molybdenum] = 1500;
        s.Cargo[Cargo::Supplies] = supplies;
        game.g.PutShip(id, s);
    };
    game.PutShip(1, 1, 2200, 2200, "BFS", 0, "Mason");
    cargo(1, 150, 500);
    game.PutShip(2, 2, 1502, 1502, "BFS", 0, "Surveyor");
    cargo(2, 150, 500);
    game.PutShip(3, 3, 2300, 2300, "BFS", 0, "Digger");
    cargo(3, 10, 500);
    // Ships 4, 5 and 12 share slot 2's point (2100, 1900), so they must move with that farspan.
    game.PutShip(4, 1, 2100, 1900, "RFS", 0, "Tinker");
    cargo(4, 0, 100);
    game.PutShip(5, 4, 2100, 1900, "RFS", 0, "Patcher");
    cargo(5, 0, 3);
    game.PutShip(6, 3, 1900, 2120, "AFS", 0, "Lance");
    ShipRecord lance = game.g.Ship(6);
    lance.BeamType = 7;
    lance.BeamCount = 6;
    game.g.PutShip(6, lance);
    game.PutShip(7, 4, 2000, 2000, "AFS", 0, "Ember");
    ShipRecord ember = game.g.Ship(7);
    ember.BeamType = 4;
    ember.BeamCount = 2;
    game.g.PutShip(7, ember);
    // F02 and F03 match slots filled above; no farspan is put in slot 9 here.
    game.PutShip(8, 2, 2000, 2000, "F02", 0, "Courier");
    game.PutShip(9, 3, 2000, 2000, "F09", 0, "Seeker");
    game.PutShip(10, 1, 1000, 1000, "F03", 0, "Wanderer");
    game.PutShip(11, 3, 2000, 2000, "F03", 9, "Shade");
    ShipRecord shade = game.g.Ship(11);
    shade.HullType = 21;
    game.g.PutShip(11, shade);
    game.PutShip(12, 4, 2100, 1900, "AFS", 0, "Spark");
    ShipRecord spark = game.g.Ship(12);
    spark.BeamType = 1;
    spark.BeamCount = 4;
    game.g.PutShip(12, spark);

    // Owner 12 lies outside players 1 to 11. The alien entry refers to this ship by number, so
    // each 400 must agree.
    ShipRecord alien = MakeShip(400, 12, 1600, 1600, "zq!");
    alien.HullType = 1;
    alien.Cargo[Cargo::Neutronium] = 90;
    alien.Ammunition = 0;
    alien.Name = "Alien Marauder";
    game.g.PutShip(400, alien);
    game.g.PutAlien(1, MakeAlienEntry(400, 1500, 1500));
}
