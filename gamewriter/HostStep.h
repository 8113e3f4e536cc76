// What a host run does to the files farspan watches, as far as the tests and
// the demo need it: NEXTTURN.HST written with the next turn number and its
// time, and PDATA.HST changed as planets grow and mine. Every real host run
// changes PDATA.HST, so a host step never leaves the game as farspan left it.
#pragma once
#include <string>

#include "hostio/HostStamp.h"
#include "store/GameFiles.h"

// The host time of turn n: noon of day n of 2027, as the host writes it
// ("01-03-202712:00:00" for turn 3).
std::string HostTimeOfTurn(int turn);

// NEXTTURN.HST written (created or replaced) for turn, with its host time.
FsError WriteHostStamp(const GameFiles& game, int turn);

// The host's run of turn: NEXTTURN.HST stamped with it and every owned planet
// of PDATA.HST grown (the first planet when none is owned). Returns the
// first file error.
FsError StepHostTo(const GameFiles& game, int turn);
// The next host run: the turn one higher than NEXTTURN.HST's (turn 1 when the
// game has no stamp of 20 bytes); turn, when given, is told the turn it ran.
FsError StepHost(const GameFiles& game, int* turn = nullptr);
