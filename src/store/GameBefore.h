// The game as it stood before a journal's run, put back over a file system
// that keeps its changes to itself (fsstatus's read-only overlay): the dry run
// of the turn the interrupted run processed reads it there.
#pragma once
#include <string>

#include "platform/FileSystem.h"

// Puts each file the journal at journalPath names back to its bytes before
// that run (the ranges' bytes before, the length before; a file it created
// removed), through files, and removes the journal. False when the journal
// cannot give that back: a file the run removes or has cut already, a
// journal that holds no whole list, one of native paths or of a name that is
// no plain file name, a file error. Everything written goes through files,
// which must keep it from the game.
bool PutBackTheGameBefore(FileSystem& files, const std::string& journalPath);
