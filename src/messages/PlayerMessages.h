// The run's messages to players: each appended to the game's message files
// through the run's transaction, the files opened once and kept open.
#pragma once
#include <string>

#include "turn/Run.h"

// Appends one message for recipient (1 to 11; anyone else gets nothing and
// neither file is touched). A pointer file whose count can grow no further
// is logged with PointerFileFullLine. A file error throws UnhandledFileError.
void SendPlayerMessage(Run& run, int recipient, const std::string& code, int number, const std::string& body);

// "    ==> MESSPNT.TMP is full: the message for player N is not sent".
std::string PointerFileFullLine(int recipient);
