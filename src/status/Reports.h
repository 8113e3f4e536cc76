// The three forms of a game's status: the text for the host's console, one
// JSON document for scripts, and the SVG map. Host texts (names from RACE.NM,
// PLANET.NM, HULLSPEC.DAT, SHIP.HST) are DOS text: they are shown as the
// characters of code page 437, zero bytes as blanks, escaped as each format
// needs.
#pragma once
#include <string>
#include <vector>

#include "status/GameStatus.h"

// Code page 437 to UTF-8; zero bytes become blanks.
std::string Cp437ToUtf8(const std::string& dosText);

// The lines of the text report; the last one says whether the next run
// completes and, when it stops, why.
std::vector<std::string> TextReport(const GameStatus& status);

// The same content as one JSON document (its shape is in fsstatus(1)).
std::string JsonReport(const GameStatus& status);

// The map: x grows to the right, y upwards, as on the game's star charts.
std::string SvgMap(const GameStatus& status);

// The colour of an owner's farspans and ships on the map (race 12: ancient).
std::string OwnerColour(int owner);
