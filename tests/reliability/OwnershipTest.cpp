// The ownership property: over many seeded games, a whole run changes only the
// bytes that some rule may write, appends to the message files without
// covering the host's messages, and ends in one of its defined ways.
#include <gtest/gtest.h>

#include <map>

#include "gamewriter/GameGenerator.h"
#include "testkit/ImageRun.h"
#include "testkit/Ownership.h"

namespace {

constexpr uint64_t kGames = 400;

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += "\n    " + l;
    return out;
}

bool LogHas(const ImageRunResult& r, const std::string& text) {
    for (const auto& line : r.console)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(Ownership, SeededGamesChangeOnlyOwnedBytes) {
    // 400 generated games, each run whole; every breach names its seed, file
    // and byte. The games must also have made every rule act somewhere, or
    // the property would hold for want of trying.
    std::map<std::string, int> seen;
    const char* const events[] = {
        "A Farspan has been built", "has been attacked",   "has been repaird",    "Farspan travel successful",
        "Ship lost in hyperspace",  "Alien Hull selected", "on course to planet", "is now owned by race",
        "Aborting program.",        "Farspan finished."};
    int withMessages = 0;
    for (uint64_t seed = 1; seed <= kGames; ++seed) {
        const GeneratedGame game = GenerateGame(seed);
        ScratchDir dir;
        const ImageRunResult r = RunImage(game.image, dir.Path());
        const auto ending = CheckRunEnding(r);
        EXPECT_TRUE(ending.empty()) << "seed " << seed << Joined(ending);
        OwnershipOptions options;
        options.soundMessageFiles = game.soundMessageFiles;
        const auto breaches = CheckOwnership(game.image, dir.Path(), options);
        EXPECT_TRUE(breaches.empty()) << "seed " << seed << Joined(breaches);
        for (const char* e : events) seen[e] += LogHas(r, e) ? 1 : 0;
        const auto it = game.image.files.find("GAME/MESS.TMP");
        const DiskEntry mess = ReadDiskEntry(dir.Path(), "GAME/MESS.TMP");
        if (mess.size > (it == game.image.files.end() ? 0 : static_cast<int64_t>(it->second.bytes.size())))
            ++withMessages;
    }
    for (const char* e : events) EXPECT_GT(seen[e], 0) << "no generated game logged '" << e << "'";
    EXPECT_GT(withMessages, static_cast<int>(kGames / 4));
}

TEST(Ownership, TheCheckSeesABreach) {
    // One generated game run, then single bytes changed behind the run's back:
    // a ship's reserved span, the SHIP.HST header, a farspan's Id, a planet,
    // a listed message's text. Each must be reported; the untouched result not.
    const GeneratedGame game = GenerateGame(7);
    struct Poke {
        const char* path;
        int64_t offset;
    };
    const Poke pokes[] = {
        {"GAME/SHIP.HST", 2 + 37},        // ship 1, offset 37
        {"GAME/SHIP.HST", 2 + 107 + 80},  // ship 2, inside 75 to 104
        {"GAME/SHIP.HST", 1},             // the header
        {"GAME/FARSPAN.HST", 14},         // slot 2's Id
        {"GAME/PDATA.HST", 2 + 4},        // a planet's friendly code
        {"HULLSPEC.DAT", 0},              // read-only file
    };
    for (const Poke& p : pokes) {
        ScratchDir dir;
        RunImage(game.image, dir.Path());
        ASSERT_TRUE(CheckOwnership(game.image, dir.Path()).empty());
        std::vector<uint8_t> bytes = ReadDiskEntry(dir.Path(), p.path).bytes;
        ASSERT_GT(bytes.size(), static_cast<size_t>(p.offset)) << p.path;
        bytes[static_cast<size_t>(p.offset)] ^= 0x5A;
        GameImage changed;
        changed.files[p.path].bytes = bytes;
        changed.Materialise(dir.Path());
        EXPECT_FALSE(CheckOwnership(game.image, dir.Path()).empty()) << p.path << " byte " << p.offset;
    }
}

TEST(Ownership, TheCheckSeesAMessageTextOverwritten) {
    // A pointer file listing one host message, then a "run" that appends a
    // message whose text covers the host's: reported for sound files.
    GameImage before;
    std::vector<uint8_t> pnt = {1, 0, 3, 0, 1, 0, 0, 0, 10, 0};
    before.files["GAME/MESSPNT.TMP"].bytes = pnt;
    before.files["GAME/MESS.TMP"].bytes = std::vector<uint8_t>(10, 60);
    ScratchDir dir;
    GameImage after = before;
    // Message 2 at position 1, length 8, "(-a0101)" encoded.
    std::vector<uint8_t> newPnt = {2, 0, 3, 0, 1, 0, 0, 0, 10, 0, 4, 0, 1, 0, 0, 0, 8, 0};
    after.files["GAME/MESSPNT.TMP"].bytes = newPnt;
    std::vector<uint8_t> text;
    for (char c : std::string("(-a0101)")) text.push_back(static_cast<uint8_t>(c + 13));
    text.push_back(60);
    text.push_back(60);
    after.files["GAME/MESS.TMP"].bytes = text;
    after.Materialise(dir.Path());
    OwnershipOptions sound;
    sound.soundMessageFiles = true;
    EXPECT_FALSE(CheckOwnership(before, dir.Path(), sound).empty());
}

TEST(Ownership, OnlyANewAlienShipIsWrittenWhole) {
    // Ship 1 was already alien, ship 2's record was empty. After the "run"
    // both carry alien ships with changed reserved bytes: ship 2's record is
    // the arrival's to fill, ship 1's reserved span is a breach.
    auto ship = [](int owner, uint8_t reserved) {
        std::vector<uint8_t> r(107, 0);
        r[2] = static_cast<uint8_t>(owner);
        r[37] = reserved;
        r[90] = reserved;
        return r;
    };
    auto file = [&](int owner1, uint8_t reserved1, int owner2, uint8_t reserved2) {
        std::vector<uint8_t> f = {0, 0};
        for (const auto& r : {ship(owner1, reserved1), ship(owner2, reserved2)})
            f.insert(f.end(), r.begin(), r.end());
        return f;
    };
    GameImage before;
    before.files["GAME/SHIP.HST"].bytes = file(12, 1, 0, 1);
    ScratchDir dir;
    GameImage after;
    after.files["GAME/SHIP.HST"].bytes = file(12, 1, 12, 0);
    after.Materialise(dir.Path());
    EXPECT_TRUE(CheckOwnership(before, dir.Path()).empty());
    after.files["GAME/SHIP.HST"].bytes = file(12, 0, 12, 0);
    after.Materialise(dir.Path());
    const auto breaches = CheckOwnership(before, dir.Path());
    ASSERT_EQ(breaches.size(), 2u);
    EXPECT_EQ(breaches[0], "GAME/SHIP.HST: byte 39 (record 1, offset 37) changed from 1 to 0");
}
