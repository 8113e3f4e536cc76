// A game for runs of the real farspan: its outcome depends on no random draw
// (ship 1 repairs farspan Id 4 with its supplies, the farspan's owner gets a
// status report, player 6 asks for the rules), so two runs on two copies must
// leave the same bytes.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "support/GameDir.h"

struct ProcessGame {
    GameDir g;
    ProcessGame();
    // farspan run in the game's root on "GAME" as the child is set up.
    std::vector<std::string> Argv() const;
    // Every file of the game directory and of the root, by path below the
    // root, except FARSPAN.LOG and the lock file, which say what happened and
    // who works on the game; a symbolic link, a directory or anything else
    // that is no file by its name and kind alone (the bytes of a link's
    // target are under the target's own name). A FARSPAN.LST is there without
    // the time of its run, which the machine's clock gives.
    using FileMap = std::map<std::string, std::vector<uint8_t>>;
    FileMap Files() const;
    // FARSPAN.LOG's lines without the free-memory line and the current
    // directory, which differ from run to run.
    std::vector<std::string> Log() const;
};

// The names of the files added, removed or changed from before to after.
std::vector<std::string> Changed(const ProcessGame::FileMap& before, const ProcessGame::FileMap& after);
