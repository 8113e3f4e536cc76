// The map: a valid SVG document that a real renderer draws, with a known
// farspan's ring in its owner's colour where the documented mapping puts it
// and the background at an empty spot; a map that cannot be written, or
// would replace a file of the game, is a bad argument.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "StatusGame.h"

namespace {

// Every entry below root, as paths relative to it, sorted.
std::vector<std::string> Entries(const std::string& root) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        names.push_back(std::filesystem::relative(e.path(), root).string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Colour {
    int r, g, b;
};

// The picture as rsvg-convert renders it, read back through pngtopnm (P6).
class Picture {
  public:
    explicit Picture(const std::string& svg) {
        const std::string png = svg + ".png", ppm = svg + ".ppm";
        const auto render =
            programs::RunCommand("rsvg-convert -o " + programs::Quoted(png) + " " + programs::Quoted(svg));
        EXPECT_EQ(render.status, 0) << render.text;
        const auto convert =
            programs::RunCommand("pngtopnm " + programs::Quoted(png) + " > " + programs::Quoted(ppm));
        EXPECT_EQ(convert.status, 0) << convert.text;
        bytes_ = GameDir::ReadBytes(ppm);
        // "P6" width height 255, each followed by one blank, then RGB rows.
        size_t at = 0;
        std::vector<int> header;
        std::string word;
        while (header.size() < 4 && at < bytes_.size()) {
            const char c = static_cast<char>(bytes_[at++]);
            if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
                if (!word.empty()) header.push_back(word == "P6" ? 6 : std::stoi(word));
                word.clear();
            } else {
                word += c;
            }
        }
        EXPECT_EQ(header.size(), 4u);
        if (header.size() == 4) {
            width_ = header[1];
            height_ = header[2];
        }
        start_ = at;
    }
    int Width() const { return width_; }
    int Height() const { return height_; }
    Colour At(int x, int y) const {
        const size_t i =
            start_ + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 3;
        if (i + 2 >= bytes_.size()) return {-1, -1, -1};
        return {bytes_[i], bytes_[i + 1], bytes_[i + 2]};
    }

  private:
    std::vector<uint8_t> bytes_;
    size_t start_ = 0;
    int width_ = 0, height_ = 0;
};

void ExpectColour(const Colour& got, const Colour& want) {
    EXPECT_NEAR(got.r, want.r, 8);
    EXPECT_NEAR(got.g, want.g, 8);
    EXPECT_NEAR(got.b, want.b, 8);
}

}  // namespace

TEST(Map, IsValidSvgThatRendersFarspansInTheirOwnersColoursWhereTheMappingSaysNorthUp) {
    // Planets at (1500, 1500), (2500, 2500) and (1500, 2500): the frame runs
    // from 1400 to 2600 both ways (side 1200), so (x, y) is drawn at
    // (40 + (x - 1400) * 800 / 1200, 40 + (2600 - y) * 800 / 1200). The
    // Quorlith farspan F02 at (2100, 1900) has its ring (radius 9) in blue
    // #3f7fff, the ancient F01 at (2000, 2000) in gold #ffd700; (1800, 2300)
    // is empty space, background #05081a. Planet 2's name, in code page 437
    // with an ampersand, reads as Unicode in its title.
    StatusGame game;
    game.g.PutPlanetName(2, "Br\x84sk & Co");  // code page 437: a with diaeresis
    game.PutFarspan(2, 1, 2100, 1900, 2);
    ShipRecord alien = MakeShip(400, 12, 1600, 1600, "zq!");
    alien.HullType = 1;
    game.g.PutShip(400, alien);
    game.g.PutAlien(1, MakeAlienEntry(400, 1500, 1500));
    game.PutShip(5, 2, 1700, 2200, "BFS");
    const std::string svg = game.g.InRoot("map.svg");
    const auto out = game.Status("--svg map.svg");
    ASSERT_EQ(out.status, 0) << out.text;

    const auto lint = programs::RunCommand("xmllint --noout " + programs::Quoted(svg));
    EXPECT_EQ(lint.status, 0);
    EXPECT_EQ(lint.text, "");
    const auto count = [&](const std::string& xpath) {
        std::string answer =
            programs::RunCommand("xmllint --xpath " + programs::Quoted(xpath) + " " + programs::Quoted(svg))
                .text;
        if (!answer.empty() && answer.back() == '\n') answer.pop_back();
        return answer;
    };
    EXPECT_EQ(count("local-name(/*)"), "svg");
    EXPECT_EQ(count("count(//*[local-name()='g'][@id='planets']/*[local-name()='circle'])"), "3");
    EXPECT_EQ(count("count(//*[local-name()='g'][@id='farspans']/*[local-name()='circle'][@r='9'])"), "2");
    EXPECT_EQ(count("count(//*[local-name()='g'][@id='aliens']/*[local-name()='line'])"), "1");
    EXPECT_EQ(count("count(//*[local-name()='g'][@id='orders']/*)"), "1");
    EXPECT_EQ(count("string(//*[local-name()='g'][@id='planets']/*[1]/*[local-name()='title'])"),
              "Aldara (planet 1 at 1500, 1500)");
    EXPECT_EQ(count("string(//*[local-name()='g'][@id='planets']/*[2]/*[local-name()='title'])"),
              "Br\u00e4sk & Co (planet 2 at 2500, 2500)");

    const Picture picture(svg);
    EXPECT_EQ(picture.Width(), 1140);
    EXPECT_EQ(picture.Height(), 880);
    const auto px = [](int x) { return static_cast<int>(40 + (x - 1400) * 800.0 / 1200); };
    const auto py = [](int y) { return static_cast<int>(40 + (2600 - y) * 800.0 / 1200); };
    ExpectColour(picture.At(px(2100) + 9, py(1900)), {0x3f, 0x7f, 0xff});
    ExpectColour(picture.At(px(2000) + 9, py(2000)), {0xff, 0xd7, 0x00});
    ExpectColour(picture.At(px(1800), py(2300)), {0x05, 0x08, 0x1a});
}

TEST(Map, AMapThatCannotBeWrittenOrWouldReplaceAGameFileIsABadArgument) {
    // Into a directory that does not exist, onto the game's own SHIP.HST, and
    // under a name of the game's files in any spelling, in the game directory
    // or the current directory (beside SHIP.HST it would be a second
    // spelling the next run stops on): status 2, nothing is written, and
    // SHIP.HST keeps its bytes. The same names elsewhere are only names; a
    // name from the root is taken from there.
    struct Case {
        const char* target;
        int status;
        const char* created;  // the file the map becomes, below ROOT ("" for none)
    };
    const Case cases[] = {
        {"nowhere/map.svg", 2, ""},
        {"GAME/SHIP.HST", 2, ""},
        {"GAME/ship.hst", 2, ""},
        {"./GAME/Farspan.Log", 2, ""},
        {"GAME/farspan.jnl", 2, ""},
        {"ufo.hst", 2, ""},
        {"Hullspec.dat", 2, ""},
        {"maps/ship.hst", 0, "maps/ship.hst"},
        {"GAME/map.svg", 0, "GAME/map.svg"},
        {"ROOT/maps/whole.svg", 0, "maps/whole.svg"},
        {"ROOT/GAME/Ship.Hst", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        StatusGame game;
        std::filesystem::create_directory(game.g.InRoot("maps"));
        const auto ship = GameDir::ReadBytes(game.g.InGame("SHIP.HST"));
        const auto before = Entries(game.g.Root());
        std::string target = c.target;
        if (target.rfind("ROOT/", 0) == 0) target = game.g.Root() + target.substr(4);
        const auto out = game.Status("--svg " + programs::Quoted(target));
        EXPECT_EQ(out.status, c.status) << out.text;
        EXPECT_EQ(out.text.find("fsstatus: ") != std::string::npos, c.status == 2) << out.text;
        auto expected = before;
        if (*c.created) expected.push_back(c.created);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Entries(game.g.Root()), expected);
        EXPECT_EQ(GameDir::ReadBytes(game.g.InGame("SHIP.HST")), ship);
    }
}
