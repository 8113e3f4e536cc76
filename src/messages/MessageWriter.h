// The message files' format: in-game messages to players, appended to the host's MESSPNT.TMP (count and
// 8-byte pointer records) and MESS.TMP (texts stored as character + 13). No
// byte already in MESS.TMP is ever overwritten: a new text goes right after
// the file's last byte (at 1 when it is missing or empty), never where a
// pointer lists text past the end; the encoded text is written first, then its pointer, then the new count,
// so a run stopped at any moment never leaves a pointer to text that was not written.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "hostio/RecordFile.h"
#include "hostio/Records.h"
#include "platform/FileSystem.h"

// The stored header: "(-" + code + the number as exactly three digits + ")".
std::string MessageHeader(const std::string& code, int number);

// A message text as stored in MESS.TMP: characters above 241 become a blank,
// then every character c becomes c + 13.
std::string EncodeMessageText(const std::string& text);
std::string DecodeMessageText(const std::string& stored);

// Lines joined by carriage returns (character 13); crAfterLast also ends the
// last line with one.
std::string JoinLines(std::initializer_list<std::string> lines, bool crAfterLast);
std::string JoinLines(const std::vector<std::string>& lines, bool crAfterLast);

// The first two lines of every message the add-on sends.
inline const char* const kMessageBanner = "<<< FARSPAN >>>";

enum class MessageOutcome {
    Sent,
    NotForAPlayer,    // recipient outside 1 to 11: neither file touched
    PointerFileFull,  // the count is already 32767: neither file touched
};

// Whether a pointer record lists text past the end of a MESS.TMP of
// textLength bytes (a record of no text or one starting before position 1
// lists none there).
inline bool ListsPastTheEnd(const PointerRecord& pointer, int64_t textLength) {
    const int64_t length = pointer.Length.Get();
    const int64_t start = pointer.Start.Get();
    return length > 0 && start >= 1 && start - 1 + length > textLength;
}

// Sets past when one of the pointer records MESSPNT.TMP holds (up to its
// count) lists text beyond the end of MESS.TMP.
FsError PointersReachPastTheEnd(const RecordFile<PointerRecord, Le16>& pointers, FileHandle& texts,
                                bool& past);

// "    ==> MESSPNT.TMP lists more than MESS.TMP holds: new messages go at its end",
// logged once by a run that sends a message into such files.
inline const char* const kPointersPastTheEndLine =
    "    ==> MESSPNT.TMP lists more than MESS.TMP holds: new messages go at its end";

// "    ==> MESSPNT.TMP counts more messages than it holds: new messages follow
// the last one", logged once by a run that sends a message into a pointer
// file whose count is larger than the whole pointer records it holds.
inline const char* const kCountPastThePointersLine =
    "    ==> MESSPNT.TMP counts more messages than it holds: new messages follow the last one";

// Sets past when MESSPNT.TMP's count is larger than the whole pointer
// records the file holds.
FsError CountsPastItsPointers(const RecordFile<PointerRecord, Le16>& pointers, bool& past);

// Appends one message for recipient (1 to 11; anyone else gets nothing and
// neither file is touched) to the two files, open for reading and writing.
// The new pointer follows the last whole pointer the file holds, and the
// count is set to match, whatever larger count the file gave; a smaller
// count puts it right after the pointers it counts.
// A file error throws UnhandledFileError. (A run sends through
// SendPlayerMessage, PlayerMessages.h.)
MessageOutcome AppendMessageTo(RecordFile<PointerRecord, Le16>& pointers, FileHandle& texts, int recipient,
                               const std::string& code, int number, const std::string& body);
