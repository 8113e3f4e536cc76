// The map: a valid SVG document that a real renderer draws, with a known
// farspan's ring in its owner's colour where the documented mapping puts it
// and the background at an empty spot; labels of farspans close together
// kept apart, one label for one spot, a hidden ring drawn on top; a map that
// cannot be written, or would replace a file of the game, is a bad argument.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <regex>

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

// A label as the map writes it: where its text starts, its baseline and its
// text (tspans and all).
struct Label {
    double x = 0, y = 0;
    std::string text;
};

std::vector<Label> FarspanLabels(const std::string& svg) {
    const std::string text = programs::FileText(svg);
    const size_t begin = text.find("<g id=\"farspan-labels\"");
    const size_t end = text.find("</g>", begin);
    EXPECT_NE(begin, std::string::npos);
    std::vector<Label> labels;
    if (begin == std::string::npos) return labels;
    const std::string group = text.substr(begin, end - begin);
    const std::regex element(R"re(<text x="([-0-9.]+)" y="([-0-9.]+)"[^>]*>(.*?)</text>)re");
    const std::regex tag("<[^>]*>");
    for (auto m = std::sregex_iterator(group.begin(), group.end(), element); m != std::sregex_iterator(); ++m)
        labels.push_back(
            {std::stod((*m)[1]), std::stod((*m)[2]), std::regex_replace((*m)[3].str(), tag, "")});
    return labels;
}

// The box a renderer fills with a label: 12 px sans-serif, each character
// as wide as a digit of DejaVu Sans (0.636 em), capitals reaching 0.73 em
// above the baseline and a comma 0.24 em below it.
struct Box {
    double left, top, right, bottom;
};

Box BoxOf(const Label& label) {
    return {label.x, label.y - 0.73 * 12, label.x + 0.636 * 12 * static_cast<double>(label.text.size()),
            label.y + 0.24 * 12};
}

bool Overlap(const Box& a, const Box& b) {
    return std::min(a.right, b.right) > std::max(a.left, b.left) &&
           std::min(a.bottom, b.bottom) > std::max(a.top, b.top);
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
    GameBuilder(game.g).PlanetName(2, "Br\x84sk & Co");  // code page 437: a with diaeresis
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

TEST(Map, LabelsOfFarspansCloseTogetherDoNotOverlap) {
    // A crowded game of 40 farspans, each at its own place at least 4 light
    // years from every other but two that share one spot: F48 at (1786,
    // 1700) beside F21 at (1784, 1704), a square of nine 4 light years
    // apart, a row of six, a circle of eight 12 light years round a point,
    // two beside the ancient farspan, F90 and F89 on one spot, and the rest
    // scattered. No two label boxes overlap, none leaves the picture or
    // runs into the legend, and every farspan is named in exactly one label;
    // the two on one spot share "F89, F90" (slot order).
    FarspanConfig config = StatusGame::Config();
    config.NumberOfFarspans = 40;
    StatusGame game(config);
    std::vector<std::pair<int, int>> places = {{1786, 1700}, {1784, 1704}};
    for (int i = 0; i < 9; ++i) places.emplace_back(2200 + 4 * (i % 3), 2200 + 4 * (i / 3));
    for (int i = 0; i < 6; ++i) places.emplace_back(1600 + 4 * i, 2000);
    for (int i = 0; i < 8; ++i)
        places.emplace_back(static_cast<int>(std::lround(2000 + 12 * std::cos(i * std::numbers::pi / 4))),
                            static_cast<int>(std::lround(1600 + 12 * std::sin(i * std::numbers::pi / 4))));
    places.emplace_back(2004, 2000);
    places.emplace_back(2000, 2004);
    while (places.size() < 37) {
        const int n = static_cast<int>(places.size());
        places.emplace_back(1500 + 97 * (n % 11), 2450 - 23 * n);
    }
    places.emplace_back(2300, 1800);
    places.emplace_back(2300, 1800);
    ASSERT_EQ(places.size(), 39u);
    for (size_t i = 0; i < places.size(); ++i)
        for (size_t j = 0; j < i; ++j) {
            if (i == 38 && j == 37) continue;
            ASSERT_GE(std::hypot(places[i].first - places[j].first, places[i].second - places[j].second), 4.0)
                << i << " " << j;
        }
    std::vector<int> ids;
    for (size_t i = 0; i < places.size(); ++i) {
        const int slot = static_cast<int>(i) + 2;
        const int id = i == 0 ? 48 : i == 1 ? 21 : slot + 50;
        ids.push_back(id);
        game.g.PutFarspan(slot, MakeFarspan(id, static_cast<int>(i % 11) + 1, places[i].first,
                                            places[i].second, 0, slot, 0));
        game.g.PutUfo(slot, MakeFarspanUfo(places[i].first, places[i].second, 50));
    }
    ids.push_back(1);
    const std::string svg = game.g.InRoot("map.svg");
    const auto out = game.Status("--svg map.svg");
    ASSERT_LE(out.status, 1) << out.text;
    EXPECT_EQ(programs::RunCommand("xmllint --noout " + programs::Quoted(svg)).status, 0);

    const std::vector<Label> labels = FarspanLabels(svg);
    ASSERT_EQ(labels.size(), 39u);  // 40 farspans, two on one spot
    int overlapping = 0;
    for (size_t i = 0; i < labels.size(); ++i) {
        const Box b = BoxOf(labels[i]);
        EXPECT_GE(b.left, 0) << labels[i].text;
        EXPECT_GE(b.top, 0) << labels[i].text;
        EXPECT_LE(b.right, 870) << labels[i].text;
        EXPECT_LE(b.bottom, 880) << labels[i].text;
        for (size_t j = 0; j < i; ++j) {
            if (Overlap(b, BoxOf(labels[j]))) {
                ++overlapping;
                ADD_FAILURE() << "'" << labels[i].text << "' overlaps '" << labels[j].text << "'";
            }
        }
    }
    EXPECT_EQ(overlapping, 0);
    for (const int id : ids) {
        char name[8];
        std::snprintf(name, sizeof name, "F%02d", id);
        int named = 0;
        for (const Label& l : labels) {
            for (size_t at = l.text.find(name); at != std::string::npos; at = l.text.find(name, at + 1))
                ++named;
        }
        EXPECT_EQ(named, 1) << name;
    }
    EXPECT_EQ(
        std::count_if(labels.begin(), labels.end(), [](const Label& l) { return l.text == "F89, F90"; }), 1);
}

TEST(Map, ARingThatAnotherWouldHideIsDrawnOnTopWithADarkOutline) {
    // F48 (slot 2, Quorlith blue) at (1786, 1700) and F21 (slot 3, Brannic
    // red) at (1784, 1704), 3 pixels apart: drawn in slot order F21 would
    // cover F48. F48 comes last, inside F21's ring, with a black outline;
    // both colours show in the picture, and so does the outline.
    StatusGame game;
    game.g.PutFarspan(2, MakeFarspan(48, 1, 1786, 1700, 0, 2, 0));
    game.g.PutUfo(2, MakeFarspanUfo(1786, 1700, 50));
    game.g.PutFarspan(3, MakeFarspan(21, 2, 1784, 1704, 0, 3, 0));
    game.g.PutUfo(3, MakeFarspanUfo(1784, 1704, 50));
    const std::string svg = game.g.InRoot("map.svg");
    ASSERT_LE(game.Status("--svg map.svg").status, 1);
    const std::string text = programs::FileText(svg);
    const size_t f21 = text.find("id=\"F21-3\""), f48 = text.find("id=\"F48-2\"");
    ASSERT_NE(f21, std::string::npos);
    ASSERT_NE(f48, std::string::npos);
    EXPECT_LT(f21, f48);
    EXPECT_NE(text.find("class=\"outline\"", f21), std::string::npos);
    EXPECT_LT(text.find("class=\"outline\"", f21), f48);

    const Picture picture(svg);
    const auto px = [](double x) { return 40 + (x - 1400) * 800.0 / 1200; };
    const auto py = [](double y) { return 40 + (2600 - y) * 800.0 / 1200; };
    const auto at = [&](double x, double y) {
        return picture.At(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    };
    // F48's own ring (radius 5) on the side away from F21, its outline just
    // outside it, and F21's ring (radius 9) on the side away from F48.
    ExpectColour(at(px(1786) + 5, py(1700)), {0x3f, 0x7f, 0xff});
    ExpectColour(at(px(1786) + 8, py(1700)), {0x00, 0x00, 0x00});
    ExpectColour(at(px(1784) - 10, py(1704)), {0xff, 0x3f, 0x3f});
}
