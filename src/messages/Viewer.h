// Reading MESSPNT.TMP and MESS.TMP back for people: every message the pointer
// file lists, decoded, the host's own as well as ours. Policy: the pointer
// file is never trusted. A count beyond the pointer records present, a text
// outside MESS.TMP or a length below zero is reported as a problem and not
// followed; a message that starts before the one listed before it ends is
// reported too (the pointers run backwards), and so are pointers that list
// text past the end of MESS.TMP, where the next run's messages go; whatever
// can be read is still shown. The files are read a pointer and a text at a
// time, so a huge or sparse MESS.TMP costs no more memory than a small one.
// Reads only, never writes.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "store/GameFiles.h"

struct StoredMessage {
    int number = 0;     // position in MESSPNT.TMP, from 1
    int recipient = 0;  // player number as stored
    int32_t start = 0;  // 1-based position of the text in MESS.TMP
    int length = 0;     // length of the text as stored
    std::string text;   // decoded; only the part MESS.TMP holds
    bool complete = true;
};

struct MessageFiles {
    bool pointersFound = false;
    int listed = 0;    // the messages read, in file order
    int problems = 0;  // the problems reported
    int counted = 0;   // the count MESSPNT.TMP gives
    int64_t held = 0;  // the whole pointer records it holds
};

// Each message as it is read; its text lives only for the call.
using EachMessage = std::function<void(const StoredMessage&)>;
// Each problem as it is found, one sentence, in file order (a message's own
// after the message).
using EachProblem = std::function<void(const std::string&)>;

// Both files of the game directory; a missing MESSPNT.TMP means no messages.
// each (when given) gets every listed message in file order; without it no
// text is read, only the pointers and the length of MESS.TMP. Nothing is
// kept: neither the texts nor the problems pile up.
MessageFiles ReadMessageFiles(const GameFiles& game, const EachMessage& each, const EachProblem& problem);

// The header at the front of a message text: "(-" up to the first ")" within
// the first ten characters; empty when the text has none.
std::string MessageHeaderOf(const std::string& text);

// One message for the screen: a title line with number, recipient and header,
// then the text after the header, one indented line per carriage return.
// Characters a terminal would act on are shown as \xNN.
std::vector<std::string> FormatMessage(const StoredMessage& message);
