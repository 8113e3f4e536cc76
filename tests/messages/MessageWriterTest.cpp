// The message files at byte level: pointer records, the stored header, the
// +13 encoding, appending after the host's messages, and damaged pointer files.
#include <gtest/gtest.h>

#include "messages/MessageWriter.h"
#include "support/GameDir.h"
#include "tools/DemoFiles.h"

namespace {

struct MessageFiles {
    GameDir g;
    std::string pnt = g.InGame("MESSPNT.TMP");
    std::string mess = g.InGame("MESS.TMP");
    void Send(int recipient, const std::string& body, int number = 101) {
        AppendMessage(pnt, mess, recipient, "a0", number, body);
    }
    std::vector<uint8_t> Pnt() const { return GameDir::ReadBytes(pnt); }
    std::vector<uint8_t> Mess() const { return GameDir::ReadBytes(mess); }
};

int16_t Word(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<int16_t>(b[at] | (b[at + 1] << 8));
}
int32_t Long(const std::vector<uint8_t>& b, size_t at) {
    uint32_t u = 0;
    for (size_t i = 0; i < 4; ++i) u |= static_cast<uint32_t>(b[at + i]) << (8 * i);
    return static_cast<int32_t>(u);
}

}  // namespace

TEST(MessageWriter, FirstMessageCreatesBothFiles) {
    // No message files: one call writes a 10-byte pointer file and the encoded
    // header "(-a0101)" then the body at position 1.
    MessageFiles f;
    f.Send(3, "Hi\r");
    const auto pnt = f.Pnt();
    ASSERT_EQ(pnt.size(), 10u);
    EXPECT_EQ(Word(pnt, 0), 1);
    EXPECT_EQ(Word(pnt, 2), 3);
    EXPECT_EQ(Long(pnt, 4), 1);
    EXPECT_EQ(Word(pnt, 8), 11);
    const auto mess = f.Mess();
    ASSERT_EQ(mess.size(), 11u);
    EXPECT_EQ(mess[0], 53);  // "(" + 13
    EXPECT_EQ(DecodeMessageText(std::string(mess.begin(), mess.end())), "(-a0101)Hi\r");
    EXPECT_EQ(mess.back(), 26);  // the carriage return ending a line
}

TEST(MessageWriter, SecondMessageFollowsTheFirst) {
    MessageFiles f;
    f.Send(1, "first");
    f.Send(11, "second one", 104);
    const auto pnt = f.Pnt();
    ASSERT_EQ(pnt.size(), 18u);
    EXPECT_EQ(Word(pnt, 0), 2);
    EXPECT_EQ(Long(pnt, 12), Long(pnt, 4) + Word(pnt, 8));
    const auto messages = f.g.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].recipient, 11);
    EXPECT_EQ(messages[1].text, "(-a0104)second one");
}

TEST(MessageWriter, AppendsAfterTheHostsMessagesAndKeepsThem) {
    // The host wrote two messages (texts of 5 and 7 bytes); ours goes right
    // after the second, the host's bytes stay.
    MessageFiles f;
    std::vector<uint8_t> pnt = {2, 0, 4, 0, 1, 0, 0, 0, 5, 0, 6, 0, 6, 0, 0, 0, 7, 0};
    GameDir::WriteBytes(f.pnt, pnt);
    const std::vector<uint8_t> hostText(12, 77);
    GameDir::WriteBytes(f.mess, hostText);
    f.Send(2, "x");
    const auto after = f.Pnt();
    EXPECT_EQ(std::vector<uint8_t>(after.begin() + 2, after.begin() + 18),
              std::vector<uint8_t>(pnt.begin() + 2, pnt.end()));
    EXPECT_EQ(Word(after, 0), 3);
    EXPECT_EQ(Long(after, 20), 13);
    const auto mess = f.Mess();
    EXPECT_EQ(std::vector<uint8_t>(mess.begin(), mess.begin() + 12), hostText);
    EXPECT_EQ(mess.size(), 12u + 9u);
}

TEST(MessageWriter, EncodingOfHighCharacters) {
    const TestCase<unsigned char, uint8_t> cases[] = {{242, 45}, {255, 45}, {241, 254},
                                                      {13, 26},  {32, 45},  {0, 13}};
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        MessageFiles f;
        f.Send(1, std::string(1, static_cast<char>(c.input)));
        EXPECT_EQ(f.Mess().back(), c.expected) << int(c.input);
    }
}

TEST(MessageWriter, HeaderDigits) {
    EXPECT_EQ(MessageHeader("a0", 101), "(-a0101)");
    EXPECT_EQ(MessageHeader("a0", 7), "(-a0007)");
    EXPECT_EQ(MessageHeader("a0", 1234), "(-a0234)");
}

TEST(MessageWriter, RecipientsOutsidePlayersTouchNothing) {
    for (int recipient : {0, 12, -1, 13}) {
        MessageFiles f;
        f.Send(recipient, "nobody");
        EXPECT_FALSE(GameDir::Exists(f.pnt)) << recipient;
        EXPECT_FALSE(GameDir::Exists(f.mess)) << recipient;
    }
}

TEST(MessageWriter, DamagedPointerFilesNeverCostTheHostsMessages) {
    // A negative count counts as no message: ours is number 1, its text at the
    // end of MESS.TMP. A count listing more records than the file holds, or a
    // last message listed past the end of MESS.TMP: again the end of MESS.TMP.
    struct In {
        std::vector<uint8_t> pnt;
    };
    const In cases[] = {{{0xFF, 0xFF}}, {{5, 0, 1, 0, 1, 0, 0, 0, 4, 0}}, {{1, 0, 1, 0, 20, 0, 0, 0, 40, 0}}};
    for (const auto& c : cases) {
        MessageFiles f;
        GameDir::WriteBytes(f.pnt, c.pnt);
        const std::vector<uint8_t> hostText(30, 99);
        GameDir::WriteBytes(f.mess, hostText);
        f.Send(4, "ours");
        const auto mess = f.Mess();
        ASSERT_EQ(mess.size(), 30u + 12u);
        EXPECT_EQ(std::vector<uint8_t>(mess.begin(), mess.begin() + 30), hostText);
        const auto pnt = f.Pnt();
        const int n = Word(pnt, 0);
        EXPECT_EQ(Long(pnt, 4 + 8 * static_cast<size_t>(n - 1)), 31);
    }
}

TEST(MessageWriter, JoinLines) {
    EXPECT_EQ(JoinLines({"a", "", "b"}, false), "a\r\rb");
    EXPECT_EQ(JoinLines({"a", "b"}, true), "a\rb\r");
}

TEST(MessageWriter, AFullPointerFileIsLoggedAndNothingIsWritten) {
    // MESSPNT.TMP already lists 32767 messages (the most its count can say) and
    // player 6 asks for the rules: the run logs that the message is not sent,
    // goes on to its end, and neither message file changes.
    GameDir g;
    g.WriteConfig(GameDir::DefaultConfig());
    PlanetRecord planet{};
    planet.Owner = 6;
    planet.FriendlyCode = "con";
    g.PutPlanet(1, planet);
    std::vector<uint8_t> pnt(2 + 8 * 32767, 0);
    pnt[0] = 0xFF;
    pnt[1] = 0x7F;
    GameDir::WriteBytes(g.InGame("MESSPNT.TMP"), pnt);
    const std::vector<uint8_t> mess(100, 50);
    GameDir::WriteBytes(g.InGame("MESS.TMP"), mess);

    const TurnResult r = g.RunFarspan();
    EXPECT_EQ(r.exitStatus, 0);
    const std::vector<std::string> tail(r.log.end() - 4, r.log.end());
    EXPECT_EQ(tail,
              (std::vector<std::string>{"Check for Config Requests",
                                        "    ==> MESSPNT.TMP is full: the message for player 6 is not sent",
                                        "Farspan finished.", " "}))
        << ::testing::PrintToString(r.log);
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("MESSPNT.TMP")), pnt);
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("MESS.TMP")), mess);
}

TEST(MessageWriter, ACountBeyondThePointersHeldIsSetToMatchAndLoggedOnce) {
    // MESSPNT.TMP with a count of its own over two host pointers (to players
    // 1 and 2), perhaps a part record after them; players 3 and 6 ask for the
    // rules. The run's two messages follow the last whole pointer, the count
    // then says exactly how many there are (never a zero pointer between, a
    // message to no player), and a count above the pointers held is logged
    // once. A count below them keeps its rule: ours follow the pointers it
    // counts.
    struct In {
        int count;
        int tail;  // bytes of a part record after the two pointers
    };
    struct Out {
        std::vector<int> recipients;  // of every pointer the new count lists
        bool logged;
    };
    const TestCase<In, Out> cases[] = {
        {{5, 0}, {{1, 2, 3, 6}, true}},
        {{3, 5}, {{1, 2, 3, 6}, true}},
        {{2, 0}, {{1, 2, 3, 6}, false}},
        {{1, 0}, {{1, 3, 6}, false}},
    };
    const std::string line =
        "    ==> MESSPNT.TMP counts more messages than it holds: new messages follow the last one";
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        GameDir g;
        g.WriteConfig(GameDir::DefaultConfig());
        for (int player : {3, 6}) {
            PlanetRecord planet{};
            planet.Owner = player;
            planet.FriendlyCode = "con";
            g.PutPlanet(player, planet);
        }
        std::vector<uint8_t> pnt = {
            static_cast<uint8_t>(c.input.count), 0, 1, 0, 1, 0, 0, 0, 5, 0, 2, 0, 6, 0, 0, 0, 5, 0};
        pnt.insert(pnt.end(), static_cast<size_t>(c.input.tail), 0x77);
        GameDir::WriteBytes(g.InGame("MESSPNT.TMP"), pnt);
        GameDir::WriteBytes(g.InGame("MESS.TMP"), std::vector<uint8_t>(10, 60));

        const TurnResult r = g.RunFarspan();
        EXPECT_EQ(r.exitStatus, 0);
        EXPECT_EQ(std::count(r.log.begin(), r.log.end(), line), c.expected.logged ? 1 : 0)
            << ::testing::PrintToString(r.log);
        const auto after = GameDir::ReadBytes(g.InGame("MESSPNT.TMP"));
        const size_t listed = c.expected.recipients.size();
        ASSERT_GE(after.size(), 2 + 8 * listed);
        EXPECT_EQ(Word(after, 0), static_cast<int>(listed));
        std::vector<int> recipients;
        for (size_t n = 0; n < listed; ++n) recipients.push_back(Word(after, 2 + 8 * n));
        EXPECT_EQ(recipients, c.expected.recipients);
        // Ours name their texts at the end of MESS.TMP, the first right after the host's.
        EXPECT_EQ(Long(after, 4 + 8 * (listed - 2)), 11);
    }
}
