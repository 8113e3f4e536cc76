/*
 * Holds the fixed table of game files and the starting configuration. A file's position in the
 * table is its number, which GameFileIndex finds by exact path, and DefaultConfigBytes turns
 * DefaultConfig into the bytes of one record.
 */
#include "gamewriter/GameLayout.h"

#include <cstring>

// Each row gives path, header bytes and record size: record 3 of GAME/SHIP.HST starts at 2 + 2 *
// 107 = 216. Reordering rows would renumber the files in stored game images.
const GameFileLayout kGameFiles[kGameFileCount] = {
    {"GAME/FSCONFIG.HST", 0, 32}, {"GAME/SHIP.HST", 2, 107},   {"GAME/SHIPXY.HST", 0, 8},
    {"GAME/PDATA.HST", 2, 85},    {"GAME/UFO.HST", 0, 78},     {"GAME/XYPLAN.DAT", 0, 6},
    {"PLANET.NM", 0, 20},         {"HULLSPEC.DAT", 0, 60},     {"GAME/RACE.NM", 0, 682},
    {"GAME/FARSPAN.HST", 0, 14},  {"GAME/ALIENSHP.HST", 0, 6}, {"GAME/MESSPNT.TMP", 2, 8},
    {"GAME/MESS.TMP", 0, 64},     {"RACE.NM", 0, 682},
};

int GameFileIndex(const char* path) {
    for (int i = 0; i < kGameFileCount; ++i)
        if (std::strcmp(path, kGameFiles[i].path) == 0) return i;
    return -1;
}

FarspanConfig DefaultConfig() {
    FarspanConfig c{};
    c.NumberOfFarspans = 10;
    c.DamageToDestroy = 500;
    c.ChanceLost = 0.5f;
    c.VisibilityRange = 50;
    c.MaxAlienShips = 20;
    c.CloakedCanUse = 1;
    c.GravitonicCanUse = 1;
    c.AllowAncient = 1;
    c.ChanceOfAlien = 2;
    c.AllowAlienShips = 1;
    c.NeutroniumCost = 1000;
    c.TritaniumCost = 150;
    c.DuraniumCost = 450;
    c.MolybdenumCost = 1500;
    c.SuppliesCost = 500;
    return c;
}

std::vector<uint8_t> DefaultConfigBytes() {
    std::vector<uint8_t> bytes;
    AppendRecord(bytes, DefaultConfig());
    return bytes;
}
