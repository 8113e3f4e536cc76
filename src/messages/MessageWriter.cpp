#include "messages/MessageWriter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/Abort.h"
#include "core/Fields.h"
#include "core/NumberText.h"
#include "hostio/GameFacts.h"
#include "hostio/Records.h"

std::string MessageHeader(const std::string& code, int number) {
    // Negating as int64_t keeps the lowest int from overflowing. The sign is dropped, so -5 ends
    // up as 005.
    std::string digits = std::to_string(number < 0 ? -static_cast<int64_t>(number) : number);
    while (digits.size() < 3) digits = "0" + digits;
    // Only the last three digits stay: 1234 becomes 234.
    digits = digits.substr(digits.size() - 3);
    return "(-" + code + digits + ")";
}

std::string EncodeMessageText(const std::string& text) {
    std::string out = text;
    for (char& ch : out) {
        unsigned c = static_cast<unsigned char>(ch);
        // The largest sum is 241 + 13 = 254, so none wraps past a byte. A replaced character is
        // stored as 45 and decodes to a blank, not to what it was.
        if (c > 241) c = 32;
        ch = static_cast<char>(c + 13);
    }
    return out;
}

std::string DecodeMessageText(const std::string& stored) {
    std::string out = stored;
    // The result wraps within a byte: a stored 5 becomes 248.
    for (char& ch : out) ch = static_cast<char>(static_cast<unsigned char>(ch) - 13);
    return out;
}

std::string JoinLines(const std::vector<std::string>& lines, bool crAfterLast) {
    std::string body;
    for (size_t i = 0; i < lines.size(); ++i) {
        body += lines[i];
        // The lines a and b give "a", CR, "b", plus a last CR with crAfterLast. An empty list
        // gives an empty text either way.
        if (i + 1 < lines.size() || crAfterLast) body += '\r';
    }
    return body;
}

std::string JoinLines(std::initializer_list<std::string> lines, bool crAfterLast) {
    // Naming the vector type selects the other overload; a braced list would call this one again.
    return JoinLines(std::vector<std::string>(lines), crAfterLast);
}

namespace {

void Check(int error, const char* fileName) {
    if (error != DosError::None) throw UnhandledFileError{fileName, error};
}

void Check(const FsError& error, const char* fileName) {
    Check(error.dos, fileName);
}

// A failed size query comes back as -1, which AppendMessageTo reports as a device error.
int64_t LengthOf(FileHandle& file) {
    int64_t size = -1;
    if (file.Size(size)) return -1;
    return size;
}

}  // namespace

MessageOutcome AppendMessageTo(RecordFile<PointerRecord, Le16>& pointers, FileHandle& texts, int recipient,
                               const std::string& code, int number, const std::string& body) {
    if (!IsPlayer(recipient)) return MessageOutcome::NotForAPlayer;
    const std::string text = MessageHeader(code, number) + body;

    Le16 storedCount{};
    Check(pointers.ReadHeader(storedCount), pointers.FileName());
    // A damaged count below zero counts as no message; one above the whole
    // pointers held counts those: a pointer past the file's end would leave
    // zero pointers between, messages to no player.
    int64_t pointerLength = 0;
    Check(pointers.Size(pointerLength), pointers.FileName());
    const int64_t held = RecordFile<PointerRecord, Le16>::RecordsIn(pointerLength);
    const int count = static_cast<int>(std::min<int64_t>(storedCount < 0 ? 0 : storedCount, held));
    if (count >= INT16_MAX) return MessageOutcome::PointerFileFull;  // the count cannot grow further
    const int n = count + 1;
    // New text goes right after the last byte of MESS.TMP, whatever the
    // pointers list: it never covers a byte already there, and a damaged
    // pointer file cannot move it out past the end.
    const int64_t length = LengthOf(texts);
    Check(length < 0 ? DosError::DeviceIo : DosError::None, "MESS.TMP");
    const int64_t start = length + 1;
    // MESS.TMP has grown past what a pointer can name: it is full.
    Check(start + static_cast<int64_t>(text.size()) - 1 > INT32_MAX ? DosError::DiskFull : DosError::None,
          "MESS.TMP");

    const std::string encoded = EncodeMessageText(text);
    Check(texts.WriteAt(start - 1, encoded.data(), encoded.size()), "MESS.TMP");

    PointerRecord record{};
    record.Recipient = recipient;
    record.Start = start;
    record.Length = static_cast<int64_t>(text.size());
    Check(pointers.Write(record, n), pointers.FileName());
    Le16 newCount{};
    newCount = n;
    Check(pointers.WriteHeader(newCount), pointers.FileName());
    return MessageOutcome::Sent;
}

FsError PointersReachPastTheEnd(const RecordFile<PointerRecord, Le16>& pointers, FileHandle& texts,
                                bool& past) {
    past = false;
    int64_t pointerLength = 0, textLength = 0;
    if (FsError e = pointers.Size(pointerLength)) return e;
    if (FsError e = texts.Size(textLength)) return e;
    if (pointerLength < pointers.kHeaderSize) return FsOk();
    Le16 storedCount{};
    if (FsError e = pointers.ReadHeader(storedCount)) return e;
    // A count of 10 in a file with room for 7 records checks 7; a negative count checks none.
    const int held =
        static_cast<int>(std::min<int64_t>(std::max<int>(storedCount, 0), pointers.RecordsIn(pointerLength)));
    // Read in blocks of records: the pointer file is never held whole.
    constexpr int kBlock = 512;
    std::vector<PointerRecord> block(kBlock);
    for (int first = 1; first <= held && !past; first += kBlock) {
        // The last block may be short: 1000 records are read as 512 and 488.
        const int n = std::min(kBlock, held - first + 1);
        if (FsError e = pointers.ReadRun(block.data(), first, n)) return e;
        for (int k = 0; k < n && !past; ++k)
            past = ListsPastTheEnd(block[static_cast<size_t>(k)], textLength);
    }
    return FsOk();
}

FsError CountsPastItsPointers(const RecordFile<PointerRecord, Le16>& pointers, bool& past) {
    past = false;
    int64_t length = 0;
    if (FsError e = pointers.Size(length)) return e;
    if (length < pointers.kHeaderSize) return FsOk();
    Le16 storedCount{};
    if (FsError e = pointers.ReadHeader(storedCount)) return e;
    past = storedCount > pointers.RecordsIn(length);
    return FsOk();
}
