// The facts of the host's game that every layer counts with: its ship and
// planet numbers, its player races and the race that owns the alien ships.
#pragma once

// Ships 1 to 500: the records of SHIP.HST and SHIPXY.HST.
constexpr int kMaxShips = 500;
// Planets 1 to 500: the records of PDATA.HST and XYPLAN.DAT.
constexpr int kMaxPlanets = 500;
// Player races 1 to 11: the only recipients of messages.
constexpr int kPlayers = 11;
// The twelfth race, which no player controls: it owns the alien ships and the
// ancient farspan and never receives messages.
constexpr int kAlienRace = 12;

constexpr bool IsPlayer(int race) {
    return race >= 1 && race <= kPlayers;
}
