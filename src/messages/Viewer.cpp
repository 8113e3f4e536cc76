/*
 * Lists the messages that the pointer file describes and turns them into lines for the screen.
 * ReadMessageFiles checks the pointer file's count against the records present, then walks the
 * pointers in order, fetches each text through SourceFile, decodes it and hands the message to the
 * caller's callback, followed by that message's problems. SourceFile keeps the first read error,
 * which silences its later reads, so the walk goes on over the pointers and the error is reported
 * once at the end. FormatMessage works on one such message on its own and opens no file.
 */
#include "messages/Viewer.h"

#include <algorithm>
#include <cstdio>

#include "core/Fields.h"
#include "hostio/RecordFile.h"
#include "hostio/Records.h"
#include "messages/MessageWriter.h"
#include "store/GameFiles.h"

namespace {

// MESS.TMP opened for reading pieces of it: it is never read whole, so a huge
// or damaged file costs no more than the messages listed.
struct SourceFile {
    bool found = false;
    int error = DosError::None;
    int64_t length = 0;
    std::unique_ptr<FileHandle> file;

    // A missing file leaves found false and error at None; any other failure sets found and keeps
    // the error. Callers rely on this difference to report "missing" and "cannot be read" apart.
    SourceFile(const GameFiles& game, const char* name) {
        const int opened = game.Open(name, OpenFor::Read, file).dos;
        if (opened == DosError::FileNotFound || opened == DosError::PathNotFound) return;
        found = true;
        error = opened;
        if (error != DosError::None) return;
        if (file->Size(length)) {
            length = 0;
            error = DosError::DeviceIo;
        }
    }
    // Bytes [offset, offset + n) that lie within the file; a read error is kept.
    std::string Piece(int64_t offset, int64_t n) {
        // With a length of 100, offset 90 and n 20, end is 100 and ten bytes come back. After a
        // failed open or size query, length is 0 and error is set, so the null or unusable file is
        // never read.
        const int64_t end = std::min(length, offset + n);
        if (error != DosError::None || offset < 0 || end <= offset) return "";
        std::string bytes(static_cast<size_t>(end - offset), '\0');
        const int read = file->ReadAt(offset, bytes.data(), bytes.size()).dos;
        if (read != DosError::None) {
            error = read;
            return "";
        }
        return bytes;
    }
};

std::string Printable(const std::string& line) {
    std::string out;
    for (char ch : line) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 32 && c < 127) {
            out += ch;
        } else {
            // An unsigned char needs two hex digits at most, so the escape takes four characters
            // and the closing zero: byte 10 becomes \x0A.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

}  // namespace

MessageFiles ReadMessageFiles(const GameFiles& game, const EachMessage& each, const EachProblem& problem) {
    MessageFiles result;
    // Problems are counted even when the caller gave no callback for them.
    const auto report = [&](const std::string& text) {
        ++result.problems;
        if (problem) problem(text);
    };
    RecordFile<PointerRecord, Le16> pointers("MESSPNT.TMP", OpenFor::Read);
    const int opened = pointers.Open(game, Where::GameDirectory).dos;
    if (opened == DosError::FileNotFound || opened == DosError::PathNotFound) return result;
    result.pointersFound = true;
    // Returns the result as filled so far, so messages already handed out stay counted in listed.
    const auto unreadable = [&](int error) {
        report("MESSPNT.TMP cannot be read (error " + std::to_string(error) + ").");
        return result;
    };
    if (opened != DosError::None) return unreadable(opened);
    const Result<int64_t, FsError> size = pointers.Length();
    if (!size.ok()) return unreadable(DosError::DeviceIo);
    const int64_t length = size.value();
    // Too short to hold the count: taken as a file without messages, not as a problem.
    if (length < pointers.kHeaderSize) return result;

    Le16 storedCount{};
    if (const FsError error = pointers.ReadHeader(storedCount)) return unreadable(error.dos);
    const int count = storedCount;
    if (count < 0) {
        report("MESSPNT.TMP gives the message count " + std::to_string(count) +
               ", which is no count; no message can be listed.");
        return result;
    }
    const int64_t held = pointers.RecordsIn(length);
    result.counted = count;
    result.held = held;
    if (count > held) {
        report("MESSPNT.TMP lists " + std::to_string(count) + " messages but holds pointers for " +
               std::to_string(held) + " only; the missing " + std::to_string(count - held) +
               " cannot be shown, and the next run's messages follow the last one.");
    }
    // The minimum is taken in 64 bits and cannot exceed count, so the cast back to int loses
    // nothing. A count of 5 with 3 records held lists 3.
    const int listed = static_cast<int>(std::min<int64_t>(count, held));

    SourceFile texts(game, "MESS.TMP");
    // Remembered before the loop, because texts.error may also be set by a later read; that one is
    // reported after the loop instead.
    const bool unreadableAtOpen = texts.error != DosError::None;
    if (listed > 0 && !texts.found) {
        report("MESS.TMP is missing: no message text can be shown.");
    } else if (unreadableAtOpen) {
        report("MESS.TMP cannot be read (error " + std::to_string(texts.error) + ").");
    }

    // One pointer and one text at a time: neither file is ever held whole.
    bool pastTheEnd = false;
    int64_t previousEnd = 0;  // one past the last byte of the message before, 0: none to compare
    for (int k = 1; k <= listed; ++k) {
        PointerRecord pointer{};
        if (const FsError error = pointers.Read(pointer, k)) return unreadable(error.dos);
        result.listed = k;
        StoredMessage m;
        m.number = k;
        m.recipient = pointer.Recipient;
        m.start = pointer.Start;
        m.length = pointer.Length;
        const std::string name = "Message " + std::to_string(k);
        // This message's problems follow it.
        std::vector<std::string> own;
        // Messages lie back to back in the order they are listed; one that
        // starts before the message before it ends was not placed by a sound
        // writer.
        if (previousEnd > 0 && m.start < previousEnd)
            own.push_back(name + " starts at position " + std::to_string(m.start) +
                          ", before the end of message " + std::to_string(k - 1) + " (position " +
                          std::to_string(previousEnd - 1) + "): the pointers run backwards.");
        // A message at 1 with length 40 gives 41, so the next may start at 41 but not at 40. A
        // pointer with a negative length or a start below 1 gives 0, and the next message is not
        // compared with it.
        previousEnd = m.length >= 0 && m.start >= 1 ? static_cast<int64_t>(m.start) + m.length : 0;
        if (texts.found && !unreadableAtOpen && ListsPastTheEnd(pointer, texts.length)) pastTheEnd = true;
        if (m.length < 0) {
            m.complete = false;
            own.push_back(name + " gives the length " + std::to_string(m.length) +
                          ", which is no length; its text is not shown.");
        } else if (m.start < 1) {
            // An empty message has no text to miss, so its start does not matter.
            m.complete = m.length == 0;
            if (!m.complete)
                own.push_back(name + " starts at position " + std::to_string(m.start) +
                              ", before the start of MESS.TMP; its text is not shown.");
        } else {
            const int64_t first = static_cast<int64_t>(m.start) - 1;
            const int64_t end = first + m.length;  // one past the last byte
            // How many of the message's bytes the file holds. Start 91 and length 20 in a file of
            // 100 bytes give first 90, end 110 and there 10: only the start is shown. A start
            // beyond the end would go negative and is clamped to 0.
            const int64_t there = std::clamp<int64_t>(texts.length - first, 0, m.length);
            if (each) m.text = DecodeMessageText(texts.Piece(first, m.length));
            // The second test catches a read that failed although the bytes should be there. A
            // missing or unreadable file marks the message incomplete without a problem of its
            // own, since that is reported once for the whole file.
            if (there < m.length || (each && static_cast<int64_t>(m.text.size()) < there)) {
                m.complete = false;
                if (texts.found && texts.error == DosError::None && there < m.length)
                    own.push_back(name + " reaches byte " + std::to_string(end) + " but MESS.TMP holds " +
                                  std::to_string(texts.length) + " bytes; " +
                                  (there == 0 ? "its text is not shown." : "only its start is shown."));
            }
        }
        if (each) each(m);
        for (const std::string& text : own) report(text);
    }
    if (pastTheEnd)
        report(
            "MESSPNT.TMP lists more than MESS.TMP holds (" + std::to_string(texts.length) +
            " bytes): the next run puts new messages at the end of MESS.TMP, not where these pointers lead.");
    // A read that failed part of the way: named once, after the messages.
    if (texts.error != DosError::None && !unreadableAtOpen)
        report("MESS.TMP cannot be read (error " + std::to_string(texts.error) + ").");
    return result;
}

// The search from position 0 matches only at the very front. The closing bracket must be at index
// 9 or lower, which leaves room for a code of four characters before the three digits.
std::string MessageHeaderOf(const std::string& text) {
    if (text.rfind("(-", 0) != 0) return "";
    const size_t close = text.find(')');
    if (close == std::string::npos || close >= 10) return "";
    return text.substr(0, close + 1);
}

// Splits the text before escaping it, since Printable would turn the carriage returns into \x0D.
// Two returns in a row give a blank line, but a return at the very end adds none.
std::vector<std::string> FormatMessage(const StoredMessage& message) {
    const std::string header = MessageHeaderOf(message.text);
    std::string title =
        "Message " + std::to_string(message.number) + " to player " + std::to_string(message.recipient);
    if (!header.empty()) title += "  " + Printable(header);
    std::vector<std::string> lines{title};

    // An empty header has size 0, so the whole text is then the body.
    const std::string body = message.text.substr(header.size());
    std::string line;
    for (char ch : body) {
        if (ch == '\r') {
            lines.push_back("    " + Printable(line));
            line.clear();
        } else {
            line += ch;
        }
    }
    if (!line.empty()) lines.push_back("    " + Printable(line));
    if (!message.complete) lines.push_back("    (text incomplete: see the problems reported)");
    return lines;
}
