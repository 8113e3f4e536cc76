// fsstatus's tables: the rules, the race names, the planets, the farspans and
// the alien ships, read through the access layer as the run reads them, each
// with the checks of what stands in it.
#pragma once
#include <string>

#include "core/LineSink.h"
#include "hostio/VGAP32IO.h"
#include "status/GameStatus.h"
#include "store/GameFiles.h"

// Fills the tables of status from the rules OpenAsTheRun read and from io,
// whose usable files of status.files are open. True when some slot of
// FARSPAN.HST holds no farspan.
bool ReadTables(GameStatus& status, VGAP32IO& io);

// The run's stop at the UFO records, told with what stands in the slot it
// names.
std::string UfoRecordTakenOver(const GameStatus& status, VGAP32IO& io, const RunStop& stop);
