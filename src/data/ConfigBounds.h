// The one table of what FSCONFIG.HST may hold: each item the turn processor
// checks, with its bounds, in the order of the check. The turn's check and the
// editor's field rules both read it; where the editor's entry range differs on
// purpose (the alien ship count), the row says so.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "data/FarspanConfigRecord.h"

struct ConfigBound {
    int item;                         // the number the turn processor's check names
    const char* label;                // the value as the editor labels it
    Le16 FarspanConfig::*integer;     // the field, unless it is the one single
    LeSingle FarspanConfig::*single;  // the field, for the chance of loss
    double low, high;                 // inclusive bounds the turn processor accepts
    double entryLow;                  // the lowest value the editor's box takes
    bool cargo;                       // counts in the cargo total
    bool percent = false;             // the editor shows its range in percent
};

// Items 1 to 11; item 12 is the cargo total, kCargoLimit at most.
std::span<const ConfigBound> ConfigBounds();
constexpr int kCargoItem = 12;

// The row of a field of the record.
const ConfigBound& BoundOf(Le16 FarspanConfig::*field);
const ConfigBound& BoundOf(LeSingle FarspanConfig::*field);

// The editor's caption of the row's entry range, "(250-1500)" or
// "(0.1%-1.0%)": the lowest entry to the highest bound, the single with one
// decimal; dash goes between the two.
std::string RangeCaption(const ConfigBound& bound, const char* dash = "-");

// The value of the row's field in config.
double ValueOf(const ConfigBound& bound, const FarspanConfig& config);

// Whether value lies within the row's bounds (the turn's, or the editor's entry
// range). The chance of loss is compared in single precision, bounds too, so a
// stored value equal to the single nearest 0.1 passes.
bool WithinBounds(const ConfigBound& bound, double value, bool entryRange = false);

// Tritanium, duranium, molybdenum and supplies, summed in 32 bits.
int CargoTotal(const FarspanConfig& config);

// The numbers of every bad item, ascending; empty when the configuration is good.
std::vector<int> BadConfigItems(const FarspanConfig& config);
