// Damaged and failing message files: every damaged pointer file the writer can
// meet leaves the host's texts in MESS.TMP as they were, and a write that fails
// part way (a file size limit in a child process) never leaves a pointer to
// text that was not written.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

#include "ChildProcess.h"
#include "core/Abort.h"
#include "gamewriter/GameImage.h"
#include "messages/MessageWriter.h"
#include "platform/System.h"
#include "support/GameDir.h"
#include "testkit/ImageRun.h"
#include "tools/DemoFiles.h"

namespace {

int16_t Word(const std::vector<uint8_t>& b, size_t at) {
    return at + 2 <= b.size() ? static_cast<int16_t>(b[at] | (b[at + 1] << 8)) : 0;
}
int32_t Long(const std::vector<uint8_t>& b, size_t at) {
    if (at + 4 > b.size()) return 0;
    uint32_t u = 0;
    for (size_t i = 0; i < 4; ++i) u |= static_cast<uint32_t>(b[at + i]) << (8 * i);
    return static_cast<int32_t>(u);
}

std::vector<uint8_t> Pointer(int recipient, int32_t start, int length) {
    const auto s = static_cast<uint32_t>(start);
    return {static_cast<uint8_t>(recipient),      0,
            static_cast<uint8_t>(s & 0xFF),       static_cast<uint8_t>(s >> 8 & 0xFF),
            static_cast<uint8_t>(s >> 16 & 0xFF), static_cast<uint8_t>(s >> 24),
            static_cast<uint8_t>(length & 0xFF),  static_cast<uint8_t>(length >> 8)};
}

// A pointer file with the given count followed by the records.
std::vector<uint8_t> PointerFile(int count, const std::vector<std::vector<uint8_t>>& records) {
    std::vector<uint8_t> out = {static_cast<uint8_t>(count & 0xFF),
                                static_cast<uint8_t>((count >> 8) & 0xFF)};
    for (const auto& r : records) out.insert(out.end(), r.begin(), r.end());
    return out;
}

struct Files {
    ScratchDir dir;
    std::string pnt = dir.Path() + "/MESSPNT.TMP";
    std::string mess = dir.Path() + "/MESS.TMP";
    void Write(const std::vector<uint8_t>& p, const std::vector<uint8_t>& m) const {
        GameImage image;
        image.files["MESSPNT.TMP"].bytes = p;
        image.files["MESS.TMP"].bytes = m;
        image.Materialise(dir.Path());
    }
    std::vector<uint8_t> Pnt() const { return ReadDiskEntry(dir.Path(), "MESSPNT.TMP").bytes; }
    std::vector<uint8_t> Mess() const { return ReadDiskEntry(dir.Path(), "MESS.TMP").bytes; }
    void Send(int recipient, const std::string& body) const {
        AppendMessage(pnt, mess, recipient, "a0", 101, body);
    }
};

const std::vector<uint8_t> kHostText(60, 90);  // three host messages of 20 bytes

// That many pointers to the host's text, of which pointer pastAt (from 1)
// lists text past its end.
std::vector<std::vector<uint8_t>> PointersOneOfThemPast(int records, int pastAt) {
    std::vector<std::vector<uint8_t>> out(static_cast<size_t>(records), Pointer(1, 1, 60));
    out[static_cast<size_t>(pastAt - 1)] = Pointer(2, 61, 20);
    return out;
}

// A game whose one farspan (slot 1: Id 4 of race 6 at (100, 200), no UFO
// record to check) sends its owner a status report, with these message files.
GameImage StatusReportGame(const std::vector<uint8_t>& pointers, const std::vector<uint8_t>& texts) {
    GameImage image;
    image.files["GAME/FSCONFIG.HST"].bytes = DefaultConfigBytes();
    image.files["GAME/FARSPAN.HST"].bytes = {4, 0, 6, 0, 100, 0, 200, 0, 0, 0, 0, 0, 3, 0};
    image.files["HULLSPEC.DAT"].bytes = {};
    for (const char* name :
         {"GAME/SHIP.HST", "GAME/SHIPXY.HST", "GAME/PDATA.HST", "GAME/XYPLAN.DAT", "PLANET.NM"})
        image.files[name].bytes = {};
    image.files["GAME/MESSPNT.TMP"].bytes = pointers;
    image.files["GAME/MESS.TMP"].bytes = texts;
    return image;
}

}  // namespace

TEST(MessageFiles, DamagedPointerFilesPutTheTextAtTheEnd) {
    // Three host messages of 20 bytes back to back in MESS.TMP; the pointer
    // file damaged in each way a file can be. The new message "(-a0101)ok"
    // (10 bytes) goes to position 61, after all of the host's text, which
    // stays; the new count and the record number are as given.
    const auto p1 = Pointer(1, 1, 20), p2 = Pointer(2, 21, 20), p3 = Pointer(3, 41, 20);
    auto cut = [](std::vector<uint8_t> v, size_t n) {
        v.resize(n);
        return v;
    };
    struct Out {
        int count;
        int record;  // where the new pointer is
    };
    const TestCase<std::vector<uint8_t>, Out> cases[] = {
        {PointerFile(-2, {p1, p2, p3}), {1, 1}},      // count below zero
        {PointerFile(-32768, {p1, p2, p3}), {1, 1}},  // the lowest count
        // Counts more records than it holds: the new one follows the last
        // whole record, and the count matches.
        {PointerFile(5, {p1, p2, p3}), {4, 4}},
        {cut(PointerFile(3, {p1, p2, p3}), 2 + 16 + 5), {3, 3}},            // cut inside the last record
        {cut(PointerFile(3, {p1, p2, p3}), 2 + 16), {3, 3}},                // the last record missing
        {PointerFile(3, {p1, p2, Pointer(3, INT32_MAX - 3, 20)}), {4, 4}},  // a start no pointer can follow
        {PointerFile(3, {p1, p2, Pointer(3, -100, 20)}), {4, 4}},           // a start below 1
        {PointerFile(3, {p1, p2, Pointer(3, 500, -20)}), {4, 4}},           // a last length below zero
        {PointerFile(3, {p1, p2, Pointer(3, 30, 400)}), {4, 4}},  // a last start inside the message before
        {PointerFile(3, {p1, Pointer(2, 200, 20), Pointer(3, 41, 400)}), {4, 4}},  // ... or before it
        {PointerFile(3, {p1, p2, Pointer(3, 98283, 20)}), {4, 4}},  // past what three messages can fill
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        Files f;
        f.Write(c.input, kHostText);
        f.Send(5, "ok");
        const auto mess = f.Mess();
        ASSERT_EQ(mess.size(), 70u) << ::testing::PrintToString(c.input);
        EXPECT_EQ(std::vector<uint8_t>(mess.begin(), mess.begin() + 60), kHostText);
        EXPECT_EQ(DecodeMessageText(std::string(mess.begin() + 60, mess.end())), "(-a0101)ok");
        const auto pnt = f.Pnt();
        EXPECT_EQ(Word(pnt, 0), c.expected.count);
        const size_t at = 2 + 8 * static_cast<size_t>(c.expected.record - 1);
        EXPECT_EQ(Word(pnt, at), 5);
        EXPECT_EQ(Long(pnt, at + 2), 61);
        EXPECT_EQ(Word(pnt, at + 6), 10);
        // Records the file really held before the new one are untouched.
        for (size_t i = 2; i < std::min(at, c.input.size()); ++i)
            EXPECT_EQ(pnt[i], c.input[i]) << "byte " << i;
    }
}

TEST(MessageFiles, SoundPointerFilesPutTheTextRightAfterTheFileEnd) {
    // The cases where the pointer file is sound: after the end of MESS.TMP
    // when it is longer than the listed messages (bytes beyond the last listed
    // message are kept), also with no count or no pointer file; and after the
    // end of MESS.TMP too when the pointers list text past it, never at a
    // listed position the file does not reach (no gap is made).
    struct In {
        std::vector<uint8_t> pnt;
        size_t messSize;
    };
    const TestCase<In, int32_t> cases[] = {
        {{PointerFile(3, {Pointer(1, 1, 20), Pointer(2, 21, 20), Pointer(3, 41, 20)}), 30}, 31},
        {{PointerFile(2, {Pointer(1, 1, 20), Pointer(2, 21, 20)}), 60}, 61},
        {{PointerFile(2, {Pointer(1, 1, 20), Pointer(2, 21, 20)}), 40}, 41},
        // The farthest end three messages can reach: 1 + 3 * 32767.
        {{PointerFile(3, {Pointer(1, 1, 20), Pointer(2, 21, 20), Pointer(3, 98282, 20)}), 60}, 61},
        {{PointerFile(0, {}), 60}, 61},
        {{PointerFile(0, {}), 0}, 1},
        {{{}, 60}, 61},
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        Files f;
        f.Write(c.input.pnt, std::vector<uint8_t>(kHostText.begin(),
                                                  kHostText.begin() + static_cast<long>(c.input.messSize)));
        f.Send(5, "ok");
        const auto pnt = f.Pnt();
        const int n = Word(pnt, 0);
        EXPECT_EQ(Long(pnt, 2 + 8 * static_cast<size_t>(n - 1) + 2), c.expected) << c.input.messSize;
        const auto mess = f.Mess();
        ASSERT_GE(mess.size(), static_cast<size_t>(c.expected - 1 + 10));
        EXPECT_EQ(
            DecodeMessageText(std::string(mess.begin() + c.expected - 1, mess.begin() + c.expected + 9)),
            "(-a0101)ok");
    }
}

TEST(MessageFiles, AFullMessagesFileStopsTheWriterWithoutAPointer) {
    // MESS.TMP already reaches past what a 32-bit pointer can name (a sparse
    // file) and the pointer file is damaged: the writer reports disk full and
    // neither file changes.
    Files f;
    f.Write(PointerFile(-1, {}), {});
    ASSERT_EQ(::truncate(f.mess.c_str(), static_cast<off_t>(INT32_MAX)), 0);
    try {
        f.Send(2, "no room");
        ADD_FAILURE() << "the writer went on";
    } catch (const UnhandledFileError& e) {
        EXPECT_EQ(e.fileName, "MESS.TMP");
        EXPECT_EQ(e.errorNumber, 61);
    }
    EXPECT_EQ(f.Pnt(), PointerFile(-1, {}));
    EXPECT_EQ(ReadDiskEntry(f.dir.Path(), "MESS.TMP").size, INT32_MAX);
}

TEST(MessageFiles, WritesCutShortAtAnyPointLeaveNoPointerToMissingText) {
    // Two host messages, then two new ones, in a child whose file size limit
    // cuts the writes at every length from the old MESS.TMP size to past the
    // end of both new texts. Whatever got written, every listed pointer names
    // text that is there and is a message, and the host's records and texts
    // are unchanged; the writer ends with its error (61) or completes.
    const auto hostPnt = PointerFile(2, {Pointer(1, 1, 20), Pointer(2, 21, 40)});
    const std::vector<uint8_t> hostMess(60, 77);
    for (int64_t limit = 0; limit <= 120; ++limit) {
        Files f;
        f.Write(hostPnt, hostMess);
        const ChildOutcome child = RunInChild(limit, [&](std::vector<std::string>& console) {
            TreatFileSizeLimitAsDiskFull();
            try {
                f.Send(3, "first new message");
                f.Send(4, "second new message");
            } catch (const UnhandledFileError& e) {
                console.push_back(e.fileName + " " + std::to_string(e.errorNumber));
                return 1;
            }
            return 0;
        });
        ASSERT_TRUE(child.exited) << "limit " << limit << ": signal " << child.signal;
        if (child.exitStatus == 1) {
            ASSERT_EQ(child.console.size(), 1u);
            EXPECT_EQ(child.console[0], "MESS.TMP 61") << "limit " << limit;
        }
        const auto pnt = f.Pnt();
        const auto mess = f.Mess();
        EXPECT_EQ(std::vector<uint8_t>(pnt.begin() + 2, pnt.begin() + 18),
                  std::vector<uint8_t>(hostPnt.begin() + 2, hostPnt.end()));
        EXPECT_EQ(std::vector<uint8_t>(mess.begin(), mess.begin() + 60), hostMess);
        const int count = Word(pnt, 0);
        EXPECT_GE(count, 2);
        EXPECT_EQ(count == 4, child.exitStatus == 0) << "limit " << limit;
        for (int k = 3; k <= count; ++k) {
            const size_t at = 2 + 8 * static_cast<size_t>(k - 1);
            const int64_t start = Long(pnt, at + 2);
            const int length = Word(pnt, at + 6);
            ASSERT_LE(start - 1 + length, static_cast<int64_t>(mess.size()))
                << "limit " << limit << " message " << k;
            const std::string text =
                DecodeMessageText(std::string(mess.begin() + start - 1, mess.begin() + start - 1 + length));
            EXPECT_EQ(text.substr(0, 8), "(-a0101)") << "limit " << limit;
        }
    }
}

TEST(MessageFiles, PointerWriteFailingLeavesTheCountAsItWas) {
    // A pointer file longer than MESS.TMP: the text fits under the limit, the
    // new pointer record does not. The writer stops on MESSPNT.TMP; the text
    // lies unlisted after the host's, the count and records are unchanged.
    std::vector<std::vector<uint8_t>> records;
    for (int k = 1; k <= 20; ++k) records.push_back(Pointer(1, 1 + 2 * (k - 1), 2));
    const auto hostPnt = PointerFile(20, records);  // 162 bytes
    const std::vector<uint8_t> hostMess(40, 66);
    Files f;
    f.Write(hostPnt, hostMess);
    const ChildOutcome child =
        RunInChild(static_cast<int64_t>(hostPnt.size()), [&](std::vector<std::string>& console) {
            TreatFileSizeLimitAsDiskFull();
            try {
                f.Send(3, "unlisted");
            } catch (const UnhandledFileError& e) {
                console.push_back(e.fileName + " " + std::to_string(e.errorNumber));
                return 1;
            }
            return 0;
        });
    ASSERT_TRUE(child.exited) << "signal " << child.signal;
    EXPECT_EQ(child.exitStatus, 1);
    EXPECT_EQ(child.console, std::vector<std::string>{"MESSPNT.TMP 61"});
    EXPECT_EQ(f.Pnt(), hostPnt);
    const auto mess = f.Mess();
    ASSERT_EQ(mess.size(), 40u + 16u);
    EXPECT_EQ(DecodeMessageText(std::string(mess.begin() + 40, mess.end())), "(-a0101)unlisted");
}

TEST(MessageFiles, WholeRunWithANegativeCountGoesOn) {
    // A whole run whose status report finds MESSPNT.TMP with count -1: the run
    // finishes, the report is message 1 at the end of MESS.TMP, the host's text
    // stays.
    ScratchDir dir;
    const ImageRunResult r =
        RunImage(StatusReportGame(PointerFile(-1, {Pointer(1, 1, 60)}), kHostText), dir.Path());
    EXPECT_EQ(r.exitStatus, 0);
    ASSERT_GE(r.console.size(), 2u);
    EXPECT_EQ(r.console[r.console.size() - 2], "Farspan finished.");
    const auto pnt = ReadDiskEntry(dir.Path(), "GAME/MESSPNT.TMP").bytes;
    const auto mess = ReadDiskEntry(dir.Path(), "GAME/MESS.TMP").bytes;
    EXPECT_EQ(Word(pnt, 0), 1);
    EXPECT_EQ(Word(pnt, 2), 6);
    EXPECT_EQ(Long(pnt, 4), 61);
    ASSERT_GT(mess.size(), 60u);
    EXPECT_EQ(std::vector<uint8_t>(mess.begin(), mess.begin() + 60), kHostText);
    const std::string text = DecodeMessageText(std::string(mess.begin() + 60, mess.end()));
    EXPECT_EQ(text.substr(0, 36), "(-a0101)<<< FARSPAN >>>\r\rFarspan # 4");
}

TEST(MessageFiles, ARunNotesOnceThatThePointersListPastTheEnd) {
    // A whole run that sends one status report (slot 1's farspan): pointers
    // that list text past the end of MESS.TMP give the line once and the
    // report still goes right after the file's last byte; sound or merely
    // damaged pointers give no line.
    const std::string line = "    ==> MESSPNT.TMP lists more than MESS.TMP holds: new messages go at its end";
    struct Out {
        int lines;
        int32_t start;
    };
    const TestCase<std::vector<uint8_t>, Out> cases[] = {
        {PointerFile(1, {Pointer(1, 1, 60)}), {0, 61}},
        {PointerFile(2, {Pointer(1, 1, 60), Pointer(2, 61, 20)}), {1, 61}},   // the last one past the end
        {PointerFile(2, {Pointer(1, 50, 30), Pointer(2, 80, -5)}), {1, 61}},  // an earlier one
        {PointerFile(3, {Pointer(1, 1, 60), Pointer(2, 900000000, 32767)}), {1, 61}},  // far past
        {PointerFile(2, {Pointer(1, 1, 60)}), {0, 61}},   // a count beyond the records held
        {PointerFile(-1, {Pointer(1, 1, 90)}), {0, 61}},  // no count: nothing listed
        // The pointers are read in blocks of 512: the last of the first block,
        // the first of the second, the last of a third cut short; one past the
        // count is not listed.
        {PointerFile(600, PointersOneOfThemPast(600, 512)), {1, 61}},
        {PointerFile(600, PointersOneOfThemPast(600, 513)), {1, 61}},
        {PointerFile(1100, PointersOneOfThemPast(1100, 1100)), {1, 61}},
        {PointerFile(512, PointersOneOfThemPast(600, 513)), {0, 61}},
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        ScratchDir dir;
        const ImageRunResult r = RunImage(StatusReportGame(c.input, kHostText), dir.Path());
        EXPECT_EQ(r.exitStatus, 0);
        EXPECT_EQ(std::count(r.console.begin(), r.console.end(), line), c.expected.lines);
        EXPECT_EQ(std::count(r.log.begin(), r.log.end(), line), c.expected.lines);
        const auto pnt = ReadDiskEntry(dir.Path(), "GAME/MESSPNT.TMP").bytes;
        const auto mess = ReadDiskEntry(dir.Path(), "GAME/MESS.TMP").bytes;
        const int n = Word(pnt, 0);
        ASSERT_GE(n, 1);
        EXPECT_EQ(Long(pnt, 2 + 8 * static_cast<size_t>(n - 1) + 2), c.expected.start);
        ASSERT_GT(mess.size(), 60u);
        EXPECT_EQ(std::vector<uint8_t>(mess.begin(), mess.begin() + 60), kHostText);
    }
}
