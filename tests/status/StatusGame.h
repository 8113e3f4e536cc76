// Games for the fsstatus tests: a complete game directory (every host file at
// its full size, the farspan data prepared), the smallest set of planets,
// hulls and races the cases need, and the built fsstatus and farspan run on
// it as processes. Outputs name the temporary directory as ROOT.
#pragma once
#include <string>
#include <vector>

#include "support/GameBuilder.h"
#include "support/GameDir.h"
#include "support/Programs.h"

class StatusGame {
  public:
    // Planets 1 Aldara (1500, 1500), 2 Brask (2500, 2500), 3 Corvin (1500,
    // 2500); hulls 1 "Ember Class Scout", 2 "Rook Class Freighter"; races 1
    // to 11 "Quorlith", "Brannic", "Veshari", ... ; FARSPAN.HST with Ids 1 to
    // 10 in slots 1 to 10 and the ancient farspan F01 at (2000, 2000) shown
    // by UFO record 1; AUXHOST2.INI starts farspan with GAME.
    explicit StatusGame(const FarspanConfig& config = Config());

    // The editor's defaults, alien ships allowed at 2 %.
    static FarspanConfig Config();

    GameDir g;

    // A player farspan in slot with its UFO record (parent id 101).
    void PutFarspan(int slot, int owner, int x, int y, int ufoRecord, int damage = 0,
                    int timesUsed = 0) const;
    // A ship of hull 2 with fuel, "Ship <id>" unless named; PutShip puts it
    // with its position record.
    static ShipRecord ShipOf(int id, int owner, int x, int y, const std::string& code, int mission = 0,
                             const std::string& name = "");
    void PutShip(int id, int owner, int x, int y, const std::string& code, int mission = 0,
                 const std::string& name = "") const;
    // Any ship, with its position record.
    void PutShip(const ShipRecord& s) const;

    // fsstatus run from ROOT with these arguments; GAME is added last unless
    // noGame.
    programs::Output Status(const std::string& arguments = "", bool noGame = false) const;
    // farspan run from ROOT on GAME.
    programs::Output Farspan() const;
    // The output with the temporary directory written as ROOT.
    std::vector<std::string> Lines(const programs::Output& out) const;
    std::string Text(const programs::Output& out) const;

    // The farspan log of the last run (CR LF lines).
    std::vector<std::string> Log() const;
};

// The lines of one section of the text report: those after its title up to
// the next empty line.
std::vector<std::string> SectionOf(const std::vector<std::string>& lines, const std::string& title);
