// The host's AUXHOST2.INI as fsstatus checks it: the host starts farspan
// once from its line, with a game directory that leads to this game from
// where the host runs. What is amiss is a note with its remedy; the run
// itself never reads the file, so nothing here stops it.
#pragma once
#include "status/GameStatus.h"
#include "store/GameFiles.h"

// Fills status.auxHost and adds its notes to status.checks.
void CheckAuxHost(GameStatus& status, const GameFiles& files);
