// What fsconfig writes when the host presses OK: FSCONFIG.HST, the FARSPAN
// line of AUXHOST2.INI and, for a new game, the UFO clean-up with the ancient
// farspan, a fresh FARSPAN.HST and a fresh ALIENSHP.HST. Every file is one
// of the game directory, found and opened through its GameFiles.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/FarspanConfig.h"
#include "store/GameFiles.h"

// A file error while saving or initialising; every routine below throws it for
// the first file that cannot be opened, read, written or deleted.
struct EditorFileError {
    std::string fileName;  // the plain name, e.g. "FSCONFIG.HST"
    int errorNumber;       // DOS error number
    std::string system;    // the system's own words for it ("Permission denied")
    // Not empty: the save could not start, as the game directory (this native
    // path) is gone or may not be written; the error is the directory's.
    std::string directory = {};
};

// Writes the 32 bytes at offset 0; a longer existing file keeps its tail.
void SaveConfig(const GameFiles& files, const FarspanConfig& config);

// A box the editor shows after a save: its title and its text.
struct EditorBox {
    std::string title;
    std::string text;
};

// The game directory as the host will see it from where it runs, for the
// line of AUXHOST2.INI that starts farspan. The game directory being the
// current directory (no path, or "."), the line names it by its own name when
// the directory above holds PLANET.NM or HULLSPEC.DAT (the host's directory),
// else by its full native path, and a box says that the host must start
// farspan with that directory. A typed path is written as GamePath without
// its backslash; a relative one from a current directory that holds neither
// file gets the same box. A path with a blank cannot be carried: the line is
// left as it was, and a box says what to do.
struct HostLine {
    std::string pathText;          // the argument after the program
    std::string line;              // the whole line as it is to stand in AUXHOST2.INI
    bool carried = true;           // false: the path holds a blank, AUXHOST2.INI stays as it was
    std::optional<EditorBox> box;  // shown after the save
};
// Reads AUXHOST2.INI, writes nothing; throws EditorFileError.
HostLine HostLineFor(const GameFiles& files);

// Keeps the line that starts farspan (the first, when there are several)
// on pathText, or on the path HostLineFor gives; every other line stays,
// however many there are. Returns the numbers (from 1) of every line that
// starts farspan.
std::vector<int> UpdateAuxHost(const GameFiles& files, const std::string& pathText);
std::vector<int> UpdateAuxHost(const GameFiles& files);

// AUXHOST2.INI starting farspan more than once: the box's text, and the box
// with its title, which follows the count ("Farspan Started Twice",
// "Farspan Started 3 Times").
std::string FarspanStartedTwiceText(const std::vector<int>& lines);
EditorBox FarspanStartedBox(const std::vector<int>& lines);

// A new game forgets the last run: FARSPAN.LST goes.
void ForgetLastRun(const GameFiles& files);

struct AncientPlacement {
    bool placed = false;    // AncientPlaced
    int16_t ufoRecord = 0;  // AncientUfoRecord
    bool noRoom = false;    // the first 100 records are full: the editor must stop
};
// Blanks farspan records left from an earlier game among the first 100 and,
// when allowed, puts the ancient farspan into the first record that is free
// (parent id 0 and colour 0). An empty UFO.HST is left as it is.
AncientPlacement PlaceAncientFarspan(const GameFiles& files, bool allowAncient);

// Slot 1 gets id 1, the other slots distinct ids from 2 to 99 in an order
// shuffled with uniform (values in [0, 1)); slot 1 is the ancient farspan when
// it was placed. At most 40 slots are written.
void InitFarspanDatabase(const GameFiles& files, int numberOfFarspans, bool allowAncient,
                         const AncientPlacement& ancient, const std::function<float()>& uniform);

// 20 free entries, 120 zero bytes.
void InitAlienDatabase(const GameFiles& files);
