// What fsconfig writes when the host presses OK: FSCONFIG.HST, the FARSPAN
// line of AUXHOST2.INI and, for a new game, the UFO clean-up with the ancient
// farspan, a fresh FARSPAN.HST and a fresh ALIENSHP.HST. Every file is
// GamePath + its name, resolved from baseDirectory (case-insensitive).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "data/FarspanConfig.h"

struct EditorFiles {
    std::string baseDirectory;  // POSIX directory relative names start from
    std::string gamePath;       // empty or ending in a backslash
};

// A file error while saving or initialising.
struct EditorFileError {
    std::string fileName;  // the plain name, e.g. "FSCONFIG.HST"
    int errorNumber;       // DOS error number
};

// Writes the 32 bytes at offset 0; a longer existing file keeps its tail.
void SaveConfig(const EditorFiles& files, const FarspanConfig& config);

// Keeps the one "FARSPAN.EXE <path>" line; every other line stays.
void UpdateAuxHost(const EditorFiles& files);

struct AncientPlacement {
    bool placed = false;        // AncientPlaced
    int16_t ufoRecord = 0;      // AncientUfoRecord
    bool noRoom = false;        // the first 100 records are full: the editor must stop
};
AncientPlacement PlaceAncientFarspan(const EditorFiles& files, bool allowAncient);

// uniform: values in [0, 1) for the id shuffle.
void InitFarspanDatabase(const EditorFiles& files, int numberOfFarspans, bool allowAncient,
                         const AncientPlacement& ancient, const std::function<float()>& uniform);

void InitAlienDatabase(const EditorFiles& files);
