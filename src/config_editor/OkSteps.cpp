// OK's steps and texts.
#include "config_editor/OkSteps.h"

#include <algorithm>

#include "config_editor/NewGame.h"

const char* const kNoRoomText =
    "The first 100 records in the UFO database is full!  The Ancient Farspan cannot be used until room is "
    "made in the database.";

std::string LeftOutQuestion(const GameFiles& files, int numberOfFarspans) {
    const int number = numberOfFarspans;
    const std::vector<int> ids = PlayerFarspansPast(files, number);
    if (ids.empty()) return "";
    std::string names;
    for (const int id : ids) {
        const std::string digits = std::to_string(std::max(id, 0));
        names += (names.empty() ? "F" : ", F") + std::string(digits.size() < 2 ? "0" : "") + digits;
    }
    const bool one = ids.size() == 1;
    return (one ? "1 farspan" : std::to_string(ids.size()) + " farspans") + " in play (" + names + ") " +
           (one ? "is in a slot" : "are in slots") + " past " + std::to_string(number) +
           ": the turn will no longer process " + (one ? "it, though it stays" : "them, though they stay") +
           " in FARSPAN.HST and on the players' maps until the number is raised again. Save anyway?";
}

std::string NewGameOverFarspansQuestion(const GameFiles& files, int numberOfFarspans) {
    const int inPlay = PlayerFarspansInPlay(files, numberOfFarspans);
    if (inPlay <= 0) return "";
    const std::string what = inPlay == 1 ? "1 farspan" : std::to_string(inPlay) + " farspans";
    return what + " in play will be removed. Start a new game?";
}

std::string BlankPathText(const std::string& gamePath) {
    return "The game directory " + gamePath +
           " contains a blank, which the host's AUXHOST2.INI line cannot carry.\r\n"
           "The configuration was saved; the FARSPAN.EXE line of AUXHOST2.INI was left as it was.\r\n\r\n"
           "Give the game a directory without blanks (a symbolic link will do) and press OK with that path, "
           "or put the line FARSPAN.EXE and that path into AUXHOST2.INI yourself.";
}

std::string SpellingClashText(const NameClash& clash) {
    std::string text =
        clash.name + " is there in more than one spelling, one DOS file with two contents:\r\n";
    for (const std::string& path : clash.paths) text += "  " + path + "\r\n";
    return text + "\r\nRemove or rename the one the game does not use. Nothing was saved.";
}

std::vector<int> SaveRules(const GameFiles& files, const FarspanConfig& config, bool withAuxHost) {
    SaveConfig(files, config);
    if (!withAuxHost) return {};
    return UpdateAuxHost(files);
}

AncientPlacement PrepareNewGame(const GameFiles& files, const FarspanConfig& config,
                                const std::function<float()>& uniform) {
    const bool allowAncient = config.AllowAncient != 0;
    const AncientPlacement ancient = PlaceAncientFarspan(files, allowAncient);
    // No room: the clean-up of UFO.HST stands, the databases are kept.
    if (ancient.noRoom) return ancient;
    InitFarspanDatabase(files, config.NumberOfFarspans, allowAncient, ancient, uniform);
    InitAlienDatabase(files);
    ForgetLastRun(files);
    return ancient;
}
