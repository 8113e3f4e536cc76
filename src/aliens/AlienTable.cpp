// The alien table as the game's rules give it. Group 2 leaves rolls 26 to 30
// without a hull; the arrival treats hull 0 as "nothing came through".
#include "aliens/AlienTable.h"

#include <algorithm>

#include "data/Databases.h"

namespace {

// Rows are hull, lowest roll, highest roll, both bounds included: in this group a roll of 41 or 60
// gives hull 85.
constexpr std::array<AlienHullRow, 6> kGroup1Hulls{
    {{2, 1, 20}, {40, 21, 40}, {85, 41, 60}, {60, 61, 75}, {72, 76, 85}, {103, 86, 100}}};
constexpr std::array<AlienHullRow, 5> kGroup2Hulls{
    {{37, 1, 25}, {62, 31, 50}, {5, 51, 65}, {83, 66, 85}, {76, 86, 100}}};
constexpr std::array<AlienHullRow, 5> kGroup3Hulls{
    {{56, 1, 30}, {22, 31, 50}, {69, 51, 70}, {92, 71, 85}, {61, 86, 100}}};
constexpr std::array<AlienHullRow, 6> kGroup4Hulls{
    {{19, 1, 20}, {11, 21, 40}, {49, 41, 55}, {63, 56, 80}, {74, 81, 95}, {52, 96, 100}}};

// AlienGroupFor picks by position, so the order matters. The hull rows are views of the arrays
// above, not copies.
const AlienGroup kGroups[] = {
    {1, 3, 4, 50, kGroup1Hulls},
    {3, 5, 6, 100, kGroup2Hulls},
    {6, 7, 6, 100, kGroup3Hulls},
    {10, 10, 10, 100, kGroup4Hulls},
};

}  // namespace

const AlienGroup& AlienGroupFor(int timesUsed) {
    if (timesUsed <= 18) return kGroups[0];
    if (timesUsed <= 32) return kGroups[1];
    if (timesUsed <= 45) return kGroups[2];
    return kGroups[3];
}

// The result starts at 0 and a matching row replaces it: in group 2, roll 25 gives hull 37, 28
// leaves 0 and 31 gives 62.
int16_t AlienHullFor(const AlienGroup& group, int roll) {
    int16_t hull = 0;
    for (const AlienHullRow& row : group.hullRows) {
        if (row.lowestRoll <= roll && row.highestRoll >= roll) hull = row.hull;
    }
    return hull;
}

// With 20 entries, 25 becomes 20 and -3 becomes 0, so loops from 1 to the result stay inside the
// table.
int AlienEntriesInPlay(int maxAlienShips) {
    return std::clamp(maxAlienShips, 0, kAlienEntries);
}
