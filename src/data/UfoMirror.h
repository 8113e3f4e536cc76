// Farspans on the players' maps: each existing farspan is shown by one UFO.HST
// record among the first 100, marked with parent id 101. The check at the
// start of every run ends the run when another program has taken over such a
// record; a record is only ever blanked while it still carries 101.
#pragma once
#include "core/LineSink.h"
#include "data/Databases.h"
#include "data/FarspanConfig.h"
#include "hostio/VGAP32IO.h"

constexpr int kFarspanParentId = 101;
constexpr int kFarspanUfoLimit = 100;

// First record among the first 100 whose colour is 0; else the record just
// past the end when the file has fewer than 100 (taken from the I/O layer);
// else 0.
int FindFreeUfoRecord(VGAP32IO& io);

// Blanks the slot's UFO record when it still carries parent id 101.
void ReleaseUfoRecord(VGAP32IO& io, const FarspanRecord& slot);

// A record that shows nothing: colour 0, the three texts blank, at (position,
// position), every other word 0. The turn processor releases a farspan's
// record at -1; the editor blanks an old game's record at 0.
UfoObjectRecord BlankUfoRecord(int position);

// The record a player-built farspan shows.
UfoObjectRecord PlayerFarspanUfo(const FarspanRecord& slot, const std::string& nearestPlanetName,
                                 int visibilityRange);

// The ancient farspan's record as the editor places it.
UfoObjectRecord AncientFarspanUfo();

// Checks every occupied slot's record; keeps the ancient farspan's ranges at
// VisibilityRange. Ends the run (RunAborted) on a record taken over.
void VerifyUfoMirror(LineSink& log, VGAP32IO& io, const FarspanTable& table, const FarspanConfig& config);
