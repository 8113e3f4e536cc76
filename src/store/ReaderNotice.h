// What a program that only reads a game (fsmessages, fsstatus) says first
// about the turn processor: a run in progress, or an interrupted run that
// awaits recovery. It takes no lock and writes nothing.
#pragma once
#include <string>

#include "store/GameFiles.h"

// The notice line, or empty when there is nothing to say.
std::string ReaderNotice(const GameFiles& game);
