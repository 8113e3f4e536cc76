#include "messages/MessageWriter.h"

#include <algorithm>
#include <cstring>

#include "core/Abort.h"
#include "core/Fields.h"
#include "core/NumberText.h"
#include "hostio/GameFacts.h"
#include "hostio/Records.h"

std::string MessageHeader(const std::string& code, int number) {
    std::string digits = std::to_string(number < 0 ? -static_cast<int64_t>(number) : number);
    while (digits.size() < 3) digits = "0" + digits;
    digits = digits.substr(digits.size() - 3);
    return "(-" + code + digits + ")";
}

std::string EncodeMessageText(const std::string& text) {
    std::string out = text;
    for (char& ch : out) {
        unsigned c = static_cast<unsigned char>(ch);
        if (c > 241) c = 32;
        ch = static_cast<char>(c + 13);
    }
    return out;
}

std::string DecodeMessageText(const std::string& stored) {
    std::string out = stored;
    for (char& ch : out) ch = static_cast<char>(static_cast<unsigned char>(ch) - 13);
    return out;
}

std::string JoinLines(const std::vector<std::string>& lines, bool crAfterLast) {
    std::string body;
    for (size_t i = 0; i < lines.size(); ++i) {
        body += lines[i];
        if (i + 1 < lines.size() || crAfterLast) body += '\r';
    }
    return body;
}

std::string JoinLines(std::initializer_list<std::string> lines, bool crAfterLast) {
    return JoinLines(std::vector<std::string>(lines), crAfterLast);
}

namespace {

void Check(int error, const char* fileName) {
    if (error != DosError::None) throw UnhandledFileError{fileName, error};
}

void Check(const FsError& error, const char* fileName) {
    Check(error.dos, fileName);
}

int64_t LengthOf(FileHandle& file) {
    int64_t size = -1;
    if (file.Size(size)) return -1;
    return size;
}

}  // namespace

MessageOutcome AppendMessageTo(FileHandle& pointers, FileHandle& texts, int recipient,
                               const std::string& code, int number, const std::string& body) {
    if (!IsPlayer(recipient)) return MessageOutcome::NotForAPlayer;
    const std::string text = MessageHeader(code, number) + body;

    Le16 storedCount{};
    Check(pointers.ReadAt(0, &storedCount, sizeof storedCount), "MESSPNT.TMP");
    // A damaged count below zero counts as no message.
    const int count = storedCount < 0 ? 0 : storedCount;
    if (count >= INT16_MAX) return MessageOutcome::PointerFileFull;  // the count cannot grow further
    const int n = count + 1;

    // The end of the last listed message, when the pointer file gives a sound
    // one: a file cut short (inside or before its last listed record), a last
    // length below zero, a last start before the end of the message before it,
    // or a last end beyond what the listed messages can fill give none.
    const int64_t listed = PointerAt(count + 1);
    const bool cutShort = count > 0 && LengthOf(pointers) < listed;
    int64_t listedEnd = 1;
    if (storedCount < 0 || cutShort) {
        listedEnd = 0;
    } else if (count > 0) {
        PointerRecord last{};
        Check(pointers.ReadAt(PointerAt(count), &last, sizeof last), "MESSPNT.TMP");
        listedEnd = static_cast<int64_t>(last.Start.Get()) + last.Length.Get();
        if (last.Length < 0) listedEnd = 0;
        if (count > 1) {
            PointerRecord before{};
            Check(pointers.ReadAt(PointerAt(count - 1), &before, sizeof before), "MESSPNT.TMP");
            if (last.Start.Get() < static_cast<int64_t>(before.Start.Get()) + before.Length.Get())
                listedEnd = 0;
        }
        // The host writes its messages from position 1 on, each at most 32767
        // bytes long: a last message ending past what that many messages can
        // fill names no text of the file, and following it would grow MESS.TMP
        // by up to two gigabytes of nothing.
        if (listedEnd > 1 + static_cast<int64_t>(count) * INT16_MAX) listedEnd = 0;
    }

    // New text never covers a byte already in MESS.TMP: it goes after the end
    // of the last listed message or after the end of the file, whichever is
    // later.
    const int64_t length = LengthOf(texts);
    Check(length < 0 ? DosError::DeviceIo : DosError::None, "MESS.TMP");
    int64_t start = std::max(listedEnd, length + 1);
    // The new pointer must be able to name the text: a listed end its 32 bits
    // cannot follow gives way to the end of the file.
    const auto textEnd = [&](int64_t from) { return from + static_cast<int64_t>(text.size()) - 1; };
    if (textEnd(start) > INT32_MAX) start = length + 1;
    // MESS.TMP has grown past what a pointer can name: it is full.
    Check(textEnd(start) > INT32_MAX ? DosError::DiskFull : DosError::None, "MESS.TMP");

    const std::string encoded = EncodeMessageText(text);
    Check(texts.WriteAt(start - 1, encoded.data(), encoded.size()), "MESS.TMP");

    PointerRecord record{};
    record.Recipient = recipient;
    record.Start = start;
    record.Length = static_cast<int64_t>(text.size());
    Check(pointers.WriteAt(PointerAt(n), &record, sizeof record), "MESSPNT.TMP");
    Le16 newCount{};
    newCount = n;
    Check(pointers.WriteAt(0, &newCount, sizeof newCount), "MESSPNT.TMP");
    return MessageOutcome::Sent;
}

MessageOutcome AppendMessage(const std::string& messPntPath, const std::string& messPath, int recipient,
                             const std::string& code, int number, const std::string& body) {
    if (!IsPlayer(recipient)) return MessageOutcome::NotForAPlayer;
    FileSystem& fs = SystemFileSystem();
    std::unique_ptr<FileHandle> pointers;
    Check(fs.Open(messPntPath, OpenFor::Create, pointers), "MESSPNT.TMP");
    std::unique_ptr<FileHandle> texts;
    Check(fs.Open(messPath, OpenFor::Create, texts), "MESS.TMP");
    return AppendMessageTo(*pointers, *texts, recipient, code, number, body);
}
