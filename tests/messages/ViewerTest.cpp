// The message viewer: message files made by our writer and by hand (a host
// message in front of ours) read back and shown line by line, and damaged
// pointer files reported without reading past what the files hold.
#include <gtest/gtest.h>

#include <filesystem>

#include "messages/MessageWriter.h"
#include "messages/Viewer.h"
#include "support/GameDir.h"
#include "tools/DemoFiles.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

// A pointer record: recipient, 1-based start, length.
std::string Pointer(int recipient, int32_t start, int length) {
    std::string r(8, '\0');
    r[0] = static_cast<char>(recipient & 0xFF);
    r[1] = static_cast<char>((recipient >> 8) & 0xFF);
    for (int i = 0; i < 4; ++i) r[static_cast<size_t>(2 + i)] = static_cast<char>((start >> (8 * i)) & 0xFF);
    r[6] = static_cast<char>(length & 0xFF);
    r[7] = static_cast<char>((length >> 8) & 0xFF);
    return r;
}

std::string Count(int n) {
    return std::string{static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF)};
}

// What the viewer hands out, gathered: every message and the problems.
struct Gathered {
    bool pointersFound = false;
    std::vector<StoredMessage> messages;
    std::vector<std::string> problems;
};

Gathered Read(const GameDir& g) {
    Gathered shown;
    const MessageFiles files = ReadMessageFiles(
        g.Files(), [&](const StoredMessage& m) { shown.messages.push_back(m); },
        [&](const std::string& problem) { shown.problems.push_back(problem); });
    EXPECT_EQ(files.listed, static_cast<int>(shown.messages.size()));
    EXPECT_EQ(files.problems, static_cast<int>(shown.problems.size()));
    shown.pointersFound = files.pointersFound;
    return shown;
}

}  // namespace

TEST(Viewer, ShowsAPairMadeByOurWriter) {
    // Two messages appended by the writer, to players 3 and 7: both come back
    // with number, recipient, header and one indented line per carriage return.
    GameDir g;
    AppendMessage(
        g.InGame("MESSPNT.TMP"), g.InGame("MESS.TMP"), 3, "a0", 101,
        JoinLines({kMessageBanner, "", "Farspan # 7 has been", "constructed and is ready", "for use."},
                  false));
    AppendMessage(g.InGame("MESSPNT.TMP"), g.InGame("MESS.TMP"), 7, "a0", 104,
                  JoinLines({kMessageBanner, "", "Ship ID# 12 has used"}, true));

    const Gathered files = Read(g);
    EXPECT_TRUE(files.pointersFound);
    EXPECT_TRUE(files.problems.empty());
    ASSERT_EQ(files.messages.size(), 2u);
    EXPECT_EQ(files.messages[1].start, files.messages[0].start + files.messages[0].length);
    EXPECT_EQ(FormatMessage(files.messages[0]),
              (std::vector<std::string>{"Message 1 to player 3  (-a0101)", "    <<< FARSPAN >>>", "    ",
                                        "    Farspan # 7 has been", "    constructed and is ready",
                                        "    for use."}));
    EXPECT_EQ(FormatMessage(files.messages[1]),
              (std::vector<std::string>{"Message 2 to player 7  (-a0104)", "    <<< FARSPAN >>>", "    ",
                                        "    Ship ID# 12 has used"}));
}

TEST(Viewer, ShowsAHostMessageMadeByHandAndOursAfterIt) {
    // A pointer file written by hand with one host message (header (-h0000),
    // stored as character + 13), then our writer appends one: the host's comes
    // first and unchanged, ours follows it.
    GameDir g;
    const std::string host = "(-h0000)<<< Sub Space Message >>>\rFROM: Host\rTurn 12 is in.";
    GameDir::WriteBytes(g.InGame("MESSPNT.TMP"),
                        Bytes(Count(1) + Pointer(2, 1, static_cast<int>(host.size()))));
    GameDir::WriteBytes(g.InGame("MESS.TMP"), Bytes(EncodeMessageText(host)));
    AppendMessage(g.InGame("MESSPNT.TMP"), g.InGame("MESS.TMP"), 2, "a0", 101,
                  JoinLines({kMessageBanner, "", "Configuration Message"}, true));

    const Gathered files = Read(g);
    EXPECT_TRUE(files.problems.empty());
    ASSERT_EQ(files.messages.size(), 2u);
    EXPECT_EQ(files.messages[0].text, host);
    EXPECT_EQ(FormatMessage(files.messages[0]),
              (std::vector<std::string>{"Message 1 to player 2  (-h0000)", "    <<< Sub Space Message >>>",
                                        "    FROM: Host", "    Turn 12 is in."}));
    EXPECT_EQ(files.messages[1].start, static_cast<int32_t>(host.size()) + 1);
    EXPECT_EQ(FormatMessage(files.messages[1]),
              (std::vector<std::string>{"Message 2 to player 2  (-a0101)", "    <<< FARSPAN >>>", "    ",
                                        "    Configuration Message"}));
}

TEST(Viewer, ReportsWhatThePointerFileListsBeyondTheFiles) {
    // Damaged pointer files: each case gives the messages still shown (number,
    // complete or not, text) and the problems reported; text listed past the
    // end of MESS.TMP is named once more as where the next run's messages go.
    struct Damaged {
        std::string pointers;
        std::string texts;  // decoded; stored encoded
    };
    struct Shown {
        std::vector<std::string> texts;
        std::vector<bool> complete;
        std::vector<std::string> problems;
    };
    const std::vector<TestCase<Damaged, Shown>> cases = {
        // The count says 3, only one pointer record follows.
        {{Count(3) + Pointer(1, 1, 2), "hi"},
         {{"hi"},
          {true},
          {"MESSPNT.TMP lists 3 messages but holds pointers for 1 only; the missing 2 cannot be shown, and "
           "the "
           "next run's messages follow the last one."}}},
        // The second text runs past the end of MESS.TMP.
        {{Count(2) + Pointer(1, 1, 2) + Pointer(4, 3, 10), "hiabc"},
         {{"hi", "abc"},
          {true, false},
          {"Message 2 reaches byte 12 but MESS.TMP holds 5 bytes; only its start is shown.",
           "MESSPNT.TMP lists more than MESS.TMP holds (5 bytes): the next run puts new messages at the end "
           "of "
           "MESS.TMP, not where these pointers lead."}}},
        // A text that starts beyond the end.
        {{Count(1) + Pointer(1, 400, 5), "hi"},
         {{""},
          {false},
          {"Message 1 reaches byte 404 but MESS.TMP holds 2 bytes; its text is not shown.",
           "MESSPNT.TMP lists more than MESS.TMP holds (2 bytes): the next run puts new messages at the end "
           "of "
           "MESS.TMP, not where these pointers lead."}}},
        // A start before the file and a negative length.
        {{Count(1) + Pointer(1, -8, 5), "hi"},
         {{""},
          {false},
          {"Message 1 starts at position -8, before the start of MESS.TMP; its text is not shown."}}},
        {{Count(1) + Pointer(1, 1, -3), "hi"},
         {{""}, {false}, {"Message 1 gives the length -3, which is no length; its text is not shown."}}},
        // A count below zero.
        {{Count(-2) + Pointer(1, 1, 2), "hi"},
         {{}, {}, {"MESSPNT.TMP gives the message count -2, which is no count; no message can be listed."}}},
        // Pointers that run backwards: the second starts inside the first, or
        // before it; both texts are still shown.
        {{Count(2) + Pointer(1, 1, 4) + Pointer(3, 3, 2), "hiya"},
         {{"hiya", "ya"},
          {true, true},
          {"Message 2 starts at position 3, before the end of message 1 (position 4): the pointers run "
           "backwards."}}},
        {{Count(2) + Pointer(1, 3, 2) + Pointer(3, 1, 2), "hiya"},
         {{"ya", "hi"},
          {true, true},
          {"Message 2 starts at position 1, before the end of message 1 (position 4): the pointers run "
           "backwards."}}},
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();

        GameDir g;
        GameDir::WriteBytes(g.InGame("MESSPNT.TMP"), Bytes(c.input.pointers));
        GameDir::WriteBytes(g.InGame("MESS.TMP"), Bytes(EncodeMessageText(c.input.texts)));
        const Gathered files = Read(g);
        ASSERT_EQ(files.messages.size(), c.expected.texts.size());
        for (size_t i = 0; i < files.messages.size(); ++i) {
            EXPECT_EQ(files.messages[i].text, c.expected.texts[i]);
            EXPECT_EQ(files.messages[i].complete, c.expected.complete[i]);
        }
        EXPECT_EQ(files.problems, c.expected.problems);
    }
}

TEST(Viewer, MessagesBackToBackOrWithGapsAreNoProblem) {
    // Texts that follow each other directly, with a gap, or a message of no
    // length between two: the pointers do not run backwards and nothing is
    // reported.
    const std::string cases[] = {
        Count(3) + Pointer(1, 1, 2) + Pointer(2, 3, 2) + Pointer(3, 5, 2),
        Count(3) + Pointer(1, 1, 2) + Pointer(2, 4, 1) + Pointer(3, 6, 1),
        Count(3) + Pointer(1, 1, 2) + Pointer(2, 3, 0) + Pointer(3, 3, 4),
    };
    for (const std::string& pointers : cases) {
        GameDir g;
        GameDir::WriteBytes(g.InGame("MESSPNT.TMP"), Bytes(pointers));
        GameDir::WriteBytes(g.InGame("MESS.TMP"), Bytes(EncodeMessageText("hiyaho")));
        const Gathered files = Read(g);
        EXPECT_EQ(files.messages.size(), 3u);
        EXPECT_EQ(files.problems, std::vector<std::string>{}) << ::testing::PrintToString(Bytes(pointers));
    }
}

TEST(Viewer, MissingFilesAreNoMessagesOrAProblem) {
    // No MESSPNT.TMP: no messages and no problem. A pointer file whose
    // MESS.TMP is missing or unreadable: the message is listed without text
    // and the file is named.
    GameDir g;
    const Gathered none = Read(g);
    EXPECT_FALSE(none.pointersFound);
    EXPECT_TRUE(none.messages.empty());
    EXPECT_TRUE(none.problems.empty());

    GameDir::WriteBytes(g.InGame("MESSPNT.TMP"), Bytes(Count(1) + Pointer(5, 1, 4)));
    const Gathered files = Read(g);
    ASSERT_EQ(files.messages.size(), 1u);
    EXPECT_EQ(files.messages[0].recipient, 5);
    EXPECT_FALSE(files.messages[0].complete);
    EXPECT_EQ(files.problems, std::vector<std::string>{"MESS.TMP is missing: no message text can be shown."});
    EXPECT_EQ(FormatMessage(files.messages[0]),
              (std::vector<std::string>{"Message 1 to player 5",
                                        "    (text incomplete: see the problems reported)"}));

    // A MESS.TMP that cannot be read (here a directory of that name).
    std::filesystem::create_directory(g.InGame("MESS.TMP"));
    const Gathered unreadable = Read(g);
    ASSERT_EQ(unreadable.messages.size(), 1u);
    EXPECT_FALSE(unreadable.messages[0].complete);
    ASSERT_EQ(unreadable.problems.size(), 1u);
    EXPECT_EQ(unreadable.problems[0].rfind("MESS.TMP cannot be read (error ", 0), 0u)
        << unreadable.problems[0];
}

TEST(Viewer, ControlCharactersAreShownNotSent) {
    // A text holding an escape character and a byte of the host's code page:
    // the terminal gets \xNN instead of the raw bytes; a text without "(-"
    // has no header.
    StoredMessage m;
    m.number = 4;
    m.recipient = 1;
    m.text = std::string("Red \x1b[31m alert\r\xE1 end");
    EXPECT_EQ(FormatMessage(m), (std::vector<std::string>{"Message 4 to player 1", "    Red \\x1B[31m alert",
                                                          "    \\xE1 end"}));
}
