// FSCONFIG.HST: the host's rules for farspans, one 32-byte record at offset 0,
// written by the editor and read (never written) by the turn processor.
#pragma once
#include <cstddef>
#include <iterator>

#include "core/Fields.h"
#include "hostio/Records.h"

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
