// OK's steps and texts.
#include "config_editor/OkSteps.h"

#include "config_editor/EditorState.h"
#include "config_editor/NewGame.h"

// Builds the texts OK shows and runs its two groups of file changes. The questions are made from a
// list of players' farspans already read, so asking touches no file. SaveRules and PrepareNewGame
// write through the GameFiles they are given and catch nothing, so a file error reaches the
// SaveSession whose transaction they run in, and it abandons the steps.
const char* const kNoRoomText =
    "The first 100 records in the UFO database is full!  The Ancient Farspan cannot be used until room is "
    "made in the database.";

std::string LeftOutQuestion(const std::vector<PlayerFarspan>& farspans, int numberOfFarspans) {
    const std::vector<int> ids = IdsPast(farspans, numberOfFarspans);
    // The empty text tells the caller there is nothing to ask.
    return ids.empty() ? "" : LeaveFarspansOutText(ids, numberOfFarspans);
}

std::string NewGameOverFarspansQuestion(const std::vector<PlayerFarspan>& farspans) {
    return farspans.empty() ? "" : NewGameQuestionText(IdsOf(farspans));
}

std::string SavedLine(const std::string& directory, bool auxHostSaved) {
    return auxHostSaved ? "Saved FSCONFIG.HST and AUXHOST2.INI in " + directory
                        : "Saved FSCONFIG.HST in " + directory + "; AUXHOST2.INI left as it was";
}

std::string FileErrorAfter(const std::string& saved, const EditorFileError& error) {
    return saved.empty() ? FileErrorLine(error) : saved + "; " + FileErrorLine(error);
}

namespace {

StoppedSave Stopped(const EditorFileError& error, const char* what) {
    // The same two parts are joined twice: on one line for the end of the run, and with a blank
    // line between them for the box.
    return {FileErrorLine(error) + "; " + what, FileErrorText(error) + "\r\n\r\n" + what};
}

}  // namespace

StoppedSave StoppedSaveOf(const SaveNotCompleted& stopped) {
    return Stopped(stopped.error, kSaveNotCompleted);
}

StoppedSave StoppedSaveOf(const SaveJournalNotRemoved& kept) {
    return Stopped(kept.error, kSaveJournalNotRemoved);
}

std::string SpellingClashText(const NameClash& clash) {
    std::string text =
        clash.name + " is there in more than one spelling, one DOS file with two contents:\r\n";
    for (const std::string& path : clash.paths) text += "  " + path + "\r\n";
    return text + "\r\nRemove or rename the one the game does not use. Nothing was saved.";
}

SavedRules SaveRules(const GameFiles& files, const FarspanConfig& config, bool withAuxHost) {
    // The configuration is saved whatever becomes of AUXHOST2.INI.
    SaveConfig(files, config);
    SavedRules saved;
    if (!withAuxHost) return saved;
    saved.hostLine = HostLineFor(files);
    // When the line is not carried, hostLine is still returned but farspanLines stays empty, so
    // the caller can tell this case from one where the line was not asked for.
    if (saved.hostLine->carried) saved.farspanLines = UpdateAuxHost(files, saved.hostLine->pathText);
    return saved;
}

AncientPlacement PrepareNewGame(const GameFiles& files, const FarspanConfig& config,
                                const std::function<float()>& uniform) {
    const bool allowAncient = config.AllowAncient != 0;
    // This has to come first: its result decides whether the databases are replaced at all, and
    // InitFarspanDatabase needs it as input.
    const AncientPlacement ancient = PlaceAncientFarspan(files, allowAncient);
    // No room: the clean-up of UFO.HST stands, the databases are kept.
    if (ancient.noRoom) return ancient;
    InitFarspanDatabase(files, config.NumberOfFarspans, allowAncient, ancient, uniform);
    InitAlienDatabase(files);
    // Reached only once both databases are made anew; the return for no room leaves the last run
    // remembered.
    ForgetLastRun(files);
    return ancient;
}
