// FSCONFIG.HST: the host's rules for farspans, one 32-byte record at offset 0,
// written by the editor and read (never written) by the turn processor.
#pragma once
#include <cstdint>
#include <iterator>
#include <string>

#include "core/Fields.h"
#include "core/LineSink.h"
#include "hostio/Records.h"
#include "store/GameFiles.h"

struct FarspanConfig {
    Le16 NumberOfFarspans;  // 0: 1-40
    Le16 DamageToDestroy;   // 2: 250-1500
    LeSingle ChanceLost;    // 4: percent, 0.1-1.0
    Le16 VisibilityRange;   // 8: light years, 20-5000
    Le16 MaxAlienShips;     // 10: 0-20
    Le16 CloakedCanUse;     // 12: toggle
    Le16 GravitonicCanUse;  // 14: toggle
    Le16 AllowAncient;      // 16: toggle, used by the editor only
    Le16 ChanceOfAlien;     // 18: percent per arrival, 0-10
    Le16 AllowAlienShips;   // 20: toggle
    Le16 NeutroniumCost;    // 22: 50-1500
    Le16 TritaniumCost;     // 24: 50-1500, cargo
    Le16 DuraniumCost;      // 26: cargo
    Le16 MolybdenumCost;    // 28: cargo
    Le16 SuppliesCost;      // 30: cargo
};
static_assert(sizeof(FarspanConfig) == 32);

// What a farspan costs of each kind of cargo, in Cargo's order.
constexpr Le16 FarspanConfig::*kCargoCost[] = {&FarspanConfig::NeutroniumCost, &FarspanConfig::TritaniumCost,
                                               &FarspanConfig::DuraniumCost, &FarspanConfig::MolybdenumCost,
                                               &FarspanConfig::SuppliesCost};
static_assert(std::size(kCargoCost) == std::size(kCargoKinds));
inline int CostOf(const FarspanConfig& config, Cargo kind) {
    return config.*kCargoCost[static_cast<size_t>(kind)];
}

// The four cargo minerals must fit on the largest freighter.
constexpr int kCargoLimit = 2600;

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
