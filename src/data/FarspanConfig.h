// FSCONFIG.HST read for the turn and the editor, and the turn's check of it
// (the record itself: data/FarspanConfigRecord.h).
#pragma once
#include <cstdint>
#include <string>

#include "core/LineSink.h"
#include "data/FarspanConfigRecord.h"
#include "store/GameFiles.h"

// What reading FSCONFIG.HST found: whether the file is there, its length,
// and the failure of opening or reading it.
struct ConfigFileRead {
    bool exists = false;
    int64_t length = 0;
    FsError error;
};

// The one reader of FSCONFIG.HST of the game directory: a file shorter than
// 32 bytes reads the missing bytes as zero; only the first 32 bytes of a
// longer one count. Nothing is read when the file is missing. The turn adds
// its abort lines, the editor its message box.
ConfigFileRead ReadConfigFile(const GameFiles& files, FarspanConfig& config);

// The turn's reading: ends the run (RunAborted) with the error lines when the
// file is missing or cannot be read.
void ReadFarspanConfig(LineSink& log, const GameFiles& files, FarspanConfig& config);

// Checks items 1 to 12 and turns stored toggles of 1 into -1. Ends the run
// naming the highest-numbered bad item.
void VerifyFarspanConfig(LineSink& log, FarspanConfig& config);

// The number of the highest bad item, 0 when all are good (no normalising);
// the bounds are those of data/ConfigBounds.h.
int BadConfigItem(const FarspanConfig& config);
