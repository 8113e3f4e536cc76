// Rules changed in a running game the way the README advises: Number of
// Farspans raised from 5 to 7 in fsconfig, OK, No (the databases kept), then
// two turns of farspan on the game. The two new slots read as free slots with
// Ids no other slot has; farspans built there carry them, are reported under
// them and can be travelled to by them.
#include <gtest/gtest.h>

#include "EditorHarness.h"
#include "messages/MessageWriter.h"
#include "support/GameBuilder.h"

using namespace MainCells;

namespace {

using Mail = std::pair<int, std::string>;

Mail Note(int recipient, std::vector<std::string> lines) {
    lines.insert(lines.begin(), {kMessageBanner, ""});
    return {recipient, MessageHeader("a0", 101) + JoinLines(lines, false)};
}

Mail Status(int race, int id, int x, int y, int used) {
    return Note(race, {"Farspan # " + std::to_string(id),
                       "is located at  X:" + std::to_string(x) + " / Y:" + std::to_string(y), "Damage: 0 %",
                       "Number of times used: " + std::to_string(used)});
}

// The messages sent since the first skip ones.
std::vector<Mail> MailsFrom(const GameDir& g, size_t skip) {
    std::vector<Mail> out;
    for (const auto& m : g.Messages()) out.emplace_back(m.recipient, m.text);
    out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(std::min(skip, out.size())));
    return out;
}

ShipRecord Ship(int id, int owner, int x, int y, const std::string& code) {
    return CarryingBuildCost(MakeShip(id, owner, x, y, code));
}

std::vector<std::string> Between(const std::vector<std::string>& log, const std::string& from,
                                 const std::string& to) {
    const auto a = std::find(log.begin(), log.end(), from);
    const auto b = std::find(a, log.end(), to);
    if (a == log.end() || b == log.end()) return {"<missing>"};
    return std::vector<std::string>(a + 1, b);
}

}  // namespace

TEST(RaisedNumber, FarspansBuiltInTheNewSlotsGetTheirOwnNumbersAndCanBeTravelledTo) {
    EditorRun r;
    FarspanConfig config = GameDir::DefaultConfig();
    config.NumberOfFarspans = 5;
    config.AllowAlienShips = 0;  // no alien rolls: the jump draws its check value only
    r.g.WriteConfig(config);
    GameBuilder(r.g).PlanetsFarAway(500);
    // Five slots, all in play: the ancient farspan and four of races 1 to 4.
    const FarspanRecord held[] = {MakeFarspan(1, 12, 2000, 2000, 0, 1), MakeFarspan(37, 1, 100, 100, 0, 2),
                                  MakeFarspan(2, 2, 200, 100, 0, 3), MakeFarspan(88, 3, 300, 100, 0, 4),
                                  MakeFarspan(45, 4, 400, 100, 0, 5)};
    for (int n = 1; n <= 5; ++n) {
        r.g.PutFarspan(n, held[n - 1]);
        r.g.PutUfo(n, MakeFarspanUfo(held[n - 1].X, held[n - 1].Y, 50));
    }
    const auto heldBytes = GameDir::ReadBytes(r.g.InGame("FARSPAN.HST"));

    // fsconfig: 7 farspans, OK, No.
    r.Enter(kGatesRow, "7");
    r.screen.Click(kOkRow + 1, kOkColumn + 3).Keys({'n'});
    ASSERT_EQ(r.Execute(), 0);
    ASSERT_EQ(GameDir::ReadBytes(r.g.InGame("FSCONFIG.HST"))[0], 7);
    ASSERT_EQ(GameDir::ReadBytes(r.g.InGame("FARSPAN.HST")), heldBytes);

    // Turn 1: races 5 and 6 build in slots 6 and 7, which read as F03 and F04.
    r.g.PutShip(9, Ship(9, 5, 1000, 1000, "BFS"));
    r.g.PutShip(10, Ship(10, 6, 1200, 1000, "BFS"));
    const TurnResult first = r.g.RunFarspan();
    ASSERT_EQ(first.exitStatus, 0);
    EXPECT_EQ(
        Between(first.log, "Processing ships building Farspans",
                "Issuing Farspan status messages to builders"),
        (std::vector<std::string>{"    Ship #9 attempting to build Farspan", "    A Farspan has been built",
                                  "    Ship #10 attempting to build Farspan", "    A Farspan has been built",
                                  "    Maximum allowed Farspans in play.  Build request cancelled"}));
    auto expectedBytes = heldBytes;
    for (const FarspanRecord& built :
         {MakeFarspan(3, 5, 1000, 1000, 0, 6), MakeFarspan(4, 6, 1200, 1000, 0, 7)}) {
        const auto* p = reinterpret_cast<const uint8_t*>(&built);
        expectedBytes.insert(expectedBytes.end(), p, p + sizeof built);
    }
    EXPECT_EQ(GameDir::ReadBytes(r.g.InGame("FARSPAN.HST")), expectedBytes);
    const std::vector<Mail> firstMails = MailsFrom(r.g, 0);
    EXPECT_EQ(firstMails,
              (std::vector<Mail>{Note(5, {"Farspan # 3 has been", "constructed and is ready", "for use."}),
                                 Note(6, {"Farspan # 4 has been", "constructed and is ready", "for use."}),
                                 Status(1, 37, 100, 100, 0), Status(2, 2, 200, 100, 0),
                                 Status(3, 88, 300, 100, 0), Status(4, 45, 400, 100, 0),
                                 Status(5, 3, 1000, 1000, 0), Status(6, 4, 1200, 1000, 0)}));

    // Turn 2: ship 9 on F03 jumps by F04; ship 11 on F03 asks for F00, which
    // no farspan carries.
    ShipRecord jumper = MakeShip(9, 5, 1000, 1000, "F04");
    jumper.Cargo[Cargo::Neutronium] = 10;
    r.g.PutShip(9, jumper);
    r.g.PutShip(10, MakeShip(10, 6, 1200, 1000, "abc"));
    ShipRecord lost = MakeShip(11, 7, 1000, 1000, "F00");
    lost.Cargo[Cargo::Neutronium] = 10;
    r.g.PutShip(11, lost);
    const TurnResult second = r.g.RunFarspan({0.5f});
    ASSERT_EQ(second.exitStatus, 0);
    EXPECT_EQ(
        Between(second.log, "Processing ships traveling via Farspans",
                "Issuing Farspan status messages to builders"),
        (std::vector<std::string>{"    Ship #9 attempting to travel via Farspan", "    Check value = 50.1",
                                  "    Farspan travel successful", "Alien Ships are >NOT< allowed",
                                  "    Ship #11 attempting to travel via Farspan",
                                  "    ==> Destination Farspan does not exist"}));
    EXPECT_EQ(r.g.Ship(9).X, 1200);
    EXPECT_EQ(r.g.Ship(9).Y, 1000);
    EXPECT_EQ(r.g.Ship(11).X, 1000);
    EXPECT_EQ(r.g.Farspan(6).TimesUsed, 0);
    EXPECT_EQ(r.g.Farspan(7).TimesUsed, 1);
    EXPECT_EQ(MailsFrom(r.g, firstMails.size()),
              (std::vector<Mail>{
                  Note(6, {"Ship ID# 9 has used", "our Farspan.  Scanners report the",
                           "ship class type to be", " owned by race 5\r"}),
                  Note(7, {"The navigation beacon for Farspan # 0", "is no longer broadcasting.  Perhaps it",
                           "has been damaged or destroyed."}),
                  Status(1, 37, 100, 100, 0), Status(2, 2, 200, 100, 0), Status(3, 88, 300, 100, 0),
                  Status(4, 45, 400, 100, 0), Status(5, 3, 1000, 1000, 0), Status(6, 4, 1200, 1000, 1)}));
}
