// Configuration requests in whole runs: planets with the friendly code "con"
// ask for the rules; each asking player gets one message, in player order.
#include <gtest/gtest.h>

#include "support/GameDir.h"

namespace {

PlanetRecord Planet(int owner, const std::string& code) {
    PlanetRecord p{};
    p.Owner = owner;
    p.FriendlyCode = code;
    return p;
}

// The message as stored, header included, for the default settings but for
// the chance of loss 0.5, no aliens and cloaked ships barred.
std::string ExpectedMessage() {
    return "(-a0101)<<< FARSPAN >>>\r"
           "\r"
           "Configuration Message\r"
           "  Max Farspans: 10\r"
           "  Damage to Destroy Farspan: 500\r"
           "  Chance ship lost in hyperspace: .5\r"
           "  Range Farspans Visible: 50\r"
           "  Alien Ship Allowed: FALSE\r"
           "  Max number of Alien Ships: 20\r"
           "  Chance of Alien Ship: 0\r"
           "  Gravitonics use Farspans: TRUE\r"
           "  Cloaked ships use Farspans: FALSE\r"
           "\r"
           "Minerals to Build Farspan\r"
           "  Neutronium: 1000\r"
           "  Tritanium: 150\r"
           "  Duranium: 450\r"
           "  Molybdenum: 1500\r"
           "  Supplies: 500\r";
}

}  // namespace

TEST(ConfigRequests, EachAskingPlayerGetsOneMessageInPlayerOrder) {
    // Player 7 asks on planet 3, player 4 on planets 10 and 11, player 2 on
    // planet 500; "CON", "Con", "co " and "con" on unowned or alien planets ask
    // for nothing. Expected: messages to 2, 4 and 7, each the full text.
    GameDir g;
    FarspanConfig config = GameDir::DefaultConfig();
    config.ChanceLost = 0.5f;
    config.ChanceOfAlien = 0;
    config.AllowAlienShips = 0;
    config.CloakedCanUse = 0;
    g.WriteConfig(config);
    g.PutPlanet(3, Planet(7, "con"));
    g.PutPlanet(10, Planet(4, "con"));
    g.PutPlanet(11, Planet(4, "con"));
    g.PutPlanet(500, Planet(2, "con"));
    g.PutPlanet(20, Planet(5, "CON"));
    g.PutPlanet(21, Planet(6, "Con"));
    g.PutPlanet(22, Planet(8, "co"));
    g.PutPlanet(23, Planet(0, "con"));
    g.PutPlanet(24, Planet(12, "con"));
    g.PutPlanet(25, Planet(-1, "con"));

    const auto pdataBefore = GameDir::ReadBytes(g.InGame("PDATA.HST"));
    const TurnResult r = g.RunFarspan();
    EXPECT_EQ(r.exitStatus, 0);
    const auto messages = g.Messages();
    ASSERT_EQ(messages.size(), 3u);
    const int recipients[] = {2, 4, 7};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(messages[i].recipient, recipients[i]);
        EXPECT_EQ(messages[i].text, ExpectedMessage()) << "to " << recipients[i];
    }
    // The codes stay on the planets: PDATA.HST is only read.
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("PDATA.HST")), pdataBefore);
}

TEST(ConfigRequests, TogglesReadTrueAndChanceValuesAsNumbers) {
    // Every toggle on, chance of loss 1, chance of an alien 2; player 11 asks.
    // Expected: TRUE on the three toggle lines, the numbers after one blank.
    GameDir g;
    FarspanConfig config = GameDir::DefaultConfig();
    config.ChanceLost = 1.0f;
    g.WriteConfig(config);
    g.PutPlanet(1, Planet(11, "con"));
    g.RunFarspan();
    const auto messages = g.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].recipient, 11);
    const std::string& text = messages[0].text;
    for (const char* line : {"\r  Chance ship lost in hyperspace: 1\r", "\r  Alien Ship Allowed: TRUE\r",
                             "\r  Chance of Alien Ship: 2\r", "\r  Gravitonics use Farspans: TRUE\r",
                             "\r  Cloaked ships use Farspans: TRUE\r"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}
