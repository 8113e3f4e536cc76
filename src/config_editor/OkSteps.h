// What OK does to the game's files, apart from the screen: the questions it
// asks and the boxes it shows as texts, the save of the rules and the
// AUXHOST2.INI line, and the new game's files. The main form shows them in
// boxes; fsconfig without a screen prints them.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config_editor/Initialisation.h"
#include "config_editor/NewGame.h"
#include "config_editor/Saving.h"
#include "store/GameFiles.h"

// OK's two questions over the players' farspans of FARSPAN.HST (NewGame.h's
// ReadPlayerFarspans), read under the lock of the save that follows.

// The question before a number of farspans that leaves players' farspans in
// the slots past it; empty when there are none.
std::string LeftOutQuestion(const std::vector<PlayerFarspan>& farspans, int numberOfFarspans);
constexpr const char* kLeftOutTitle = "Number of Farspans";

// The question before a new game removes players' farspans, naming every one
// Yes takes away (each player's farspan of the forty slots, wherever Number
// of Farspans stands); empty when there are none.
std::string NewGameOverFarspansQuestion(const std::vector<PlayerFarspan>& farspans);
constexpr const char* kNewGameTitle = "New Game";

// The box of a file OK writes that is there in two spellings.
std::string SpellingClashText(const NameClash& clash);

// The line at the end once the rules are saved, before what became of the
// databases: whether AUXHOST2.INI was saved with FSCONFIG.HST.
std::string SavedLine(const std::string& directory, bool auxHostSaved);

// What follows that line at the end: the databases as OK leaves them.
constexpr const char* kDatabasesKept = "; the game's databases kept";
constexpr const char* kNewGameCreated = "; new game databases created";
constexpr const char* kNoRoomDatabasesKept =
    "; no room for the ancient farspan in UFO.HST: the databases kept";

// The line at the end after a file error: what was saved before it (saved,
// empty when nothing was), then the error.
std::string FileErrorAfter(const std::string& saved, const EditorFileError& error);

// A save that stopped at or past its commit point: the line at the end and
// the text of its box.
struct StoppedSave {
    std::string line;
    std::string box;
};
StoppedSave StoppedSaveOf(const SaveNotCompleted& stopped);
StoppedSave StoppedSaveOf(const SaveJournalNotRemoved& kept);

// The box of a UFO.HST with no room for the ancient farspan.
extern const char* const kNoRoomText;

// What OK's save did to AUXHOST2.INI: the line as the host will see it
// (none when the line was not asked for), and the numbers of the lines that
// start farspan (none when the line was not touched).
struct SavedRules {
    std::optional<HostLine> hostLine;
    std::vector<int> farspanLines;
    // Whether AUXHOST2.INI holds the line now.
    bool AuxHostSaved() const { return hostLine && hostLine->carried; }
};

// The saves of OK, inside a save session's transaction: FSCONFIG.HST, and
// the AUXHOST2.INI line unless withAuxHost is false (a path with a blank
// leaves it as it was, and its box says so).
SavedRules SaveRules(const GameFiles& files, const FarspanConfig& config, bool withAuxHost);

// The saves of Yes, inside a save session's transaction: the UFO clean-up
// with the ancient farspan and, when there is room for it, a fresh
// FARSPAN.HST and ALIENSHP.HST and the last run forgotten.
AncientPlacement PrepareNewGame(const GameFiles& files, const FarspanConfig& config,
                                const std::function<float()>& uniform);
