// What a program that only reads a game (fsmessages, fsstatus) says first
// about the turn processor: a run in progress, an interrupted run that
// awaits recovery, or that the game could not be checked for either. It takes
// no lock and writes nothing.
#pragma once
#include <string>

#include "store/GameFiles.h"

enum class RunNotice {
    None,            // no run in progress, no journal waiting
    InProgress,      // another program holds the game's lock
    AwaitsRecovery,  // an interrupted run's journal waits
    NotChecked,      // the lock or the journal could not be looked up
};

namespace ReaderText {
constexpr const char* kNotChecked =
    "The game could not be checked for a farspan run in progress or awaiting recovery.";
}  // namespace ReaderText

// What the game's lock and journal say, asked without taking the one or
// touching the other.
RunNotice NoticeOfRun(const GameFiles& game);
// The notice's line, or empty for None.
std::string NoticeLine(RunNotice notice);
// The notice line of the game, or empty when there is nothing to say.
std::string ReaderNotice(const GameFiles& game);
