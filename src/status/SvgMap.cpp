// The map of the galaxy: planets as small dots, farspans as rings in their
// owner's colour with their Id, the ancient farspan marked, alien ships with a
// line to where they head, the ships of this turn's orders, a legend and the
// coordinate frame. North is up: y grows upwards, as on the game's star
// charts. The frame spans the game's extent rounded out to whole hundreds
// plus a hundred light years, made square; a point (x, y) is drawn at
// (40 + (x - x0) * 800 / side, 40 + (y1 - y) * 800 / side). Farspans close
// together keep their labels apart: each label takes the side of its ring
// that overlaps least, and farspans on one spot share one label.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "status/Reports.h"

namespace {

constexpr int kMargin = 40;
constexpr int kMapSide = 800;
constexpr int kLegendWidth = 260;
constexpr const char* kBackground = "#05081a";
constexpr const char* kPlanetColour = "#8890a0";
constexpr const char* kAlienColour = "#ff00ff";

// Races 1 to 11, then the ancient farspan's race 12.
constexpr std::array<const char*, 13> kOwnerColours = {
    "#cccccc", "#3f7fff", "#ff3f3f", "#33cc55", "#ff9900", "#aa66ff", "#00cccc",
    "#ff99cc", "#cccc00", "#996633", "#ffffff", "#8888ff", "#ffd700",
};

std::string Escape(const std::string& utf8) {
    std::string out;
    for (const char c : utf8) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Host(const std::string& dosText) {
    return Escape(Cp437ToUtf8(dosText));
}

std::string Num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

struct Frame {
    int x0 = 0, y1 = 0, side = 1;
    double Px(int x) const { return kMargin + (x - x0) * static_cast<double>(kMapSide) / side; }
    double Py(int y) const { return kMargin + (y1 - y) * static_cast<double>(kMapSide) / side; }
};

Frame FrameOf(const GameStatus& s) {
    std::vector<std::pair<int, int>> points;
    for (const PlanetDot& p : s.planets) points.emplace_back(p.x, p.y);
    for (const FarspanRow& f : s.farspans) points.emplace_back(f.x, f.y);
    for (const AlienRow& a : s.aliens) {
        points.emplace_back(a.x, a.y);
        points.emplace_back(a.targetX, a.targetY);
    }
    for (const OrderRow& o : s.orders) points.emplace_back(o.x, o.y);
    if (points.empty()) points = {{1000, 1000}, {3000, 3000}};
    int minX = points[0].first, maxX = minX, minY = points[0].second, maxY = minY;
    for (const auto& [x, y] : points) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    const auto down = [](int v) { return static_cast<int>(std::floor(v / 100.0)) * 100; };
    const auto up = [](int v) { return static_cast<int>(std::ceil(v / 100.0)) * 100; };
    Frame f;
    f.x0 = down(minX - 100);
    const int x1 = up(maxX + 100);
    const int y0 = down(minY - 100);
    f.y1 = up(maxY + 100);
    f.side = std::max(x1 - f.x0, f.y1 - y0);
    // Square: the shorter extent grows upwards or to the right.
    return f;
}

// A label's box on the picture, and the estimate of its size: 12 px
// sans-serif, each character taken as wide as the widest digit of the common
// fonts (so the box holds the text whichever font draws it), the baseline
// 10 px below the box's top.
struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
};
constexpr double kCharWidth = 8.0;
constexpr double kLabelHeight = 13.0;
constexpr double kBaseline = 10.0;
constexpr double kRingOuter = 11.0;    // the ring's radius and half its stroke
constexpr double kLabelGap = 2.0;      // between a ring and its label
constexpr double kStackStep = 14.0;    // between stacked labels
constexpr double kHideDistance = 4.0;  // closer than a ring's stroke is wide: the later hides the earlier
constexpr int kStackLevels = 12;
constexpr double kSliver = 16.0;  // square pixels of a ring a label may cover

double Overlap(const Box& a, const Box& b) {
    const double w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const double h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

// Farspans on one spot: one ring each, one label for all.
struct Spot {
    int x = 0, y = 0;
    double px = 0, py = 0;
    std::vector<const FarspanRow*> farspans;
    Box label;
    bool leader = false;  // the label stands off its ring, with a line to it
};

// The label's box when it stands on one side of the ring (0 right, 1 above,
// 2 left, 3 below), moved along that side by shift (right and left: down;
// above and below: outwards) .
Box LabelBox(const Spot& spot, double width, int side, double shift) {
    const double reach = kRingOuter + kLabelGap;
    Box b;
    switch (side) {
        case 0:
            b.left = spot.px + reach;
            b.top = spot.py - kLabelHeight / 2 + shift;
            break;
        case 1:
            b.left = spot.px - width / 2;
            b.top = spot.py - reach - kLabelHeight - std::abs(shift);
            break;
        case 2:
            b.left = spot.px - reach - width;
            b.top = spot.py - kLabelHeight / 2 + shift;
            break;
        default:
            b.left = spot.px - width / 2;
            b.top = spot.py + reach + std::abs(shift);
            break;
    }
    b.right = b.left + width;
    b.bottom = b.top + kLabelHeight;
    return b;
}

// Places each spot's label in turn: on the side of its ring that overlaps the
// labels already placed least (then the other rings; leaving the picture
// counts as overlapping), trying the four sides first; when every side
// overlaps another label or covers another ring, the label moves off along
// the sides, a step at a time, until one is clear, or else takes the place
// that overlapped least.
void PlaceLabels(std::vector<Spot>& spots, double pictureRight, double pictureBottom) {
    std::vector<Box> placed;
    std::vector<Box> rings;
    for (const Spot& s : spots)
        rings.push_back({s.px - kRingOuter, s.py - kRingOuter, s.px + kRingOuter, s.py + kRingOuter});
    for (Spot& spot : spots) {
        size_t chars = 0;
        for (const FarspanRow* r : spot.farspans)
            chars += (chars ? 2 : 0) + FarspanName(r->id).size() + (r->ancient ? 8 : 0);
        const double width = kCharWidth * static_cast<double>(chars);
        // The cost of a place: overlapping labels and leaving the picture
        // count far more than covering a ring.
        const auto cost = [&](const Box& b) {
            double labels = 0, covered = 0;
            for (const Box& p : placed) labels += Overlap(b, p);
            if (b.left < 0 || b.top < 0 || b.right > pictureRight || b.bottom > pictureBottom) labels += 1e6;
            for (const Box& r : rings) covered += Overlap(b, r);
            return std::make_pair(labels, covered);
        };
        bool found = false;
        std::pair<double, double> best{0, 0};
        for (int level = 0; level <= kStackLevels && !found; ++level) {
            const double step = kStackStep * level;
            for (int side = 0; side < 4; ++side) {
                for (const double shift : {step, -step}) {
                    if (level == 0 && shift < 0) continue;
                    const Box b = LabelBox(spot, width, side, shift);
                    const auto c = cost(b);
                    if ((level == 0 && side == 0) || c < best) {
                        best = c;
                        spot.label = b;
                        spot.leader = level > 0;
                    }
                }
            }
            // Clear: no other label, and at most a sliver of another ring.
            found = best.first == 0 && best.second <= kSliver;
        }
        placed.push_back(spot.label);
    }
}
}  // namespace

std::string OwnerColour(int owner) {
    if (owner >= 1 && owner <= 12) return kOwnerColours[static_cast<size_t>(owner)];
    return kOwnerColours[0];
}

std::string SvgMap(const GameStatus& s) {
    const Frame f = FrameOf(s);
    const int width = kMargin * 2 + kMapSide + kLegendWidth;
    const int height = kMargin * 2 + kMapSide;
    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " +
           std::to_string(height) + "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    out += "<title>Farspans of " + Escape(s.directory) + "</title>\n";
    out += "<rect x=\"0\" y=\"0\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\" fill=\"" + kBackground + "\"/>\n";

    // The frame, labelled with its coordinates, a grid line every 500.
    const int x1 = f.x0 + f.side;
    const int y0 = f.y1 - f.side;
    out += "<g id=\"frame\" stroke=\"#334\" fill=\"none\">\n";
    out += "<rect x=\"" + std::to_string(kMargin) + "\" y=\"" + std::to_string(kMargin) + "\" width=\"" +
           std::to_string(kMapSide) + "\" height=\"" + std::to_string(kMapSide) + "\"/>\n";
    for (int v = (f.x0 / 500 + 1) * 500; v < x1; v += 500)
        out += "<line x1=\"" + Num(f.Px(v)) + "\" y1=\"" + std::to_string(kMargin) + "\" x2=\"" +
               Num(f.Px(v)) + "\" y2=\"" + std::to_string(kMargin + kMapSide) +
               "\" stroke-dasharray=\"2 6\"/>\n";
    for (int v = (y0 / 500 + 1) * 500; v < f.y1; v += 500)
        out += "<line x1=\"" + std::to_string(kMargin) + "\" y1=\"" + Num(f.Py(v)) + "\" x2=\"" +
               std::to_string(kMargin + kMapSide) + "\" y2=\"" + Num(f.Py(v)) +
               "\" stroke-dasharray=\"2 6\"/>\n";
    out += "</g>\n";
    out += "<g id=\"coordinates\" fill=\"#99a\">\n";
    out += "<text x=\"" + std::to_string(kMargin) + "\" y=\"" + std::to_string(kMargin + kMapSide + 16) +
           "\">x " + std::to_string(f.x0) + "</text>\n";
    out += "<text x=\"" + std::to_string(kMargin + kMapSide) + "\" y=\"" +
           std::to_string(kMargin + kMapSide + 16) + "\" text-anchor=\"end\">x " + std::to_string(x1) +
           "</text>\n";
    out += "<text x=\"4\" y=\"" + std::to_string(kMargin + kMapSide) + "\">y " + std::to_string(y0) +
           "</text>\n";
    out += "<text x=\"4\" y=\"" + std::to_string(kMargin - 6) + "\">y " + std::to_string(f.y1) +
           " (north up: y grows upwards)</text>\n";
    out += "</g>\n";

    out += "<g id=\"planets\" fill=\"" + std::string(kPlanetColour) + "\">\n";
    for (const PlanetDot& p : s.planets) {
        out += "<circle cx=\"" + Num(f.Px(p.x)) + "\" cy=\"" + Num(f.Py(p.y)) + "\" r=\"2\"><title>" +
               Host(p.name) + " (planet " + std::to_string(p.id) + " at " + std::to_string(p.x) + ", " +
               std::to_string(p.y) + ")</title></circle>\n";
    }
    out += "</g>\n";

    out += "<g id=\"aliens\">\n";
    for (const AlienRow& a : s.aliens) {
        const double x = f.Px(a.x), y = f.Py(a.y);
        out += "<line x1=\"" + Num(x) + "\" y1=\"" + Num(y) + "\" x2=\"" + Num(f.Px(a.targetX)) + "\" y2=\"" +
               Num(f.Py(a.targetY)) + "\" stroke=\"" + kAlienColour + "\" stroke-dasharray=\"4 3\"/>\n";
        out += "<path d=\"M " + Num(x) + " " + Num(y - 7) + " L " + Num(x + 7) + " " + Num(y) + " L " +
               Num(x) + " " + Num(y + 7) + " L " + Num(x - 7) + " " + Num(y) + " Z\" fill=\"" + kAlienColour +
               "\"><title>Alien ship " + std::to_string(a.ship) + " (" + Host(a.hull) + ") heading for " +
               (a.targetPlanet != 0 ? Host(a.targetName)
                                    : std::to_string(a.targetX) + ", " + std::to_string(a.targetY)) +
               "</title></path>\n";
    }
    out += "</g>\n";

    out += "<g id=\"orders\">\n";
    std::set<int> marked;
    for (const OrderRow& o : s.orders) {
        if (!marked.insert(o.ship).second) continue;
        const double x = f.Px(o.x), y = f.Py(o.y);
        out += "<path d=\"M " + Num(x) + " " + Num(y - 4) + " L " + Num(x + 4) + " " + Num(y + 3) + " L " +
               Num(x - 4) + " " + Num(y + 3) + " Z\" fill=\"" + OwnerColour(o.owner) + "\"><title>Ship " +
               std::to_string(o.ship) + " " + Host(o.shipName) + ": " + o.order + "</title></path>\n";
    }
    out += "</g>\n";

    // One spot per position, in slot order; a ring that a later one would
    // hide (nearly the same place on the picture) is drawn after it, inside
    // it, with a dark outline.
    std::vector<Spot> spots;
    for (const FarspanRow& r : s.farspans) {
        auto at =
            std::find_if(spots.begin(), spots.end(), [&](const Spot& p) { return p.x == r.x && p.y == r.y; });
        if (at == spots.end()) {
            spots.push_back({r.x, r.y, f.Px(r.x), f.Py(r.y), {}, {}, false});
            at = spots.end() - 1;
        }
        at->farspans.push_back(&r);
    }
    std::vector<std::pair<const FarspanRow*, bool>> rings;  // in drawing order; true: drawn over another
    std::vector<const FarspanRow*> over;
    for (size_t i = 0; i < s.farspans.size(); ++i) {
        const FarspanRow& r = s.farspans[i];
        bool hidden = false;
        for (size_t j = 0; j < s.farspans.size() && !hidden; ++j) {
            if (j == i) continue;
            const FarspanRow& other = s.farspans[j];
            const bool later = j > i;
            const double d = std::hypot(f.Px(r.x) - f.Px(other.x), f.Py(r.y) - f.Py(other.y));
            // Of two rings on one another, the earlier would be hidden; it
            // goes on top (once: the later one stays beneath it).
            hidden = later && d < kHideDistance;
        }
        if (hidden)
            over.push_back(&r);
        else
            rings.emplace_back(&r, false);
    }
    for (const FarspanRow* r : over) rings.emplace_back(r, true);

    out += "<g id=\"farspans\" fill=\"none\" stroke-width=\"4\">\n";
    for (const auto& [r, onTop] : rings) {
        const double x = f.Px(r->x), y = f.Py(r->y);
        const std::string colour = OwnerColour(r->owner);
        const std::string radius = onTop ? "5" : "9";
        if (onTop)
            out += "<circle class=\"outline\" cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"" + radius +
                   "\" stroke=\"#000000\" stroke-width=\"8\"/>\n";
        out += "<circle id=\"" + FarspanName(r->id) + "-" + std::to_string(r->slot) + "\"" +
               (onTop ? " class=\"over\"" : "") + " cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"" +
               radius + "\" stroke=\"" + colour + "\"><title>" + FarspanName(r->id) + " of " +
               Host(r->ownerName) + " at " + std::to_string(r->x) + ", " + std::to_string(r->y) +
               "</title></circle>\n";
        if (r->ancient)
            out += "<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"15\" stroke=\"" + colour +
                   "\" stroke-width=\"1.5\" stroke-dasharray=\"3 3\"/>\n";
    }
    out += "</g>\n";

    PlaceLabels(spots, kMargin * 2 + kMapSide - 12, kMargin * 2 + kMapSide);
    out += "<g id=\"farspan-labels\" stroke=\"none\">\n";
    for (const Spot& spot : spots) {
        const std::string colour = OwnerColour(spot.farspans.front()->owner);
        if (spot.leader) {
            // From the ring's edge to the nearest point of the label.
            const double tx = std::clamp(spot.px, spot.label.left, spot.label.right);
            const double ty = std::clamp(spot.py, spot.label.top, spot.label.bottom);
            const double d = std::max(std::hypot(tx - spot.px, ty - spot.py), 1.0);
            out += "<line x1=\"" + Num(spot.px + (tx - spot.px) * kRingOuter / d) + "\" y1=\"" +
                   Num(spot.py + (ty - spot.py) * kRingOuter / d) + "\" x2=\"" + Num(tx) + "\" y2=\"" +
                   Num(ty) + "\" stroke=\"" + colour + "\" stroke-width=\"0.75\"/>\n";
        }
        out += "<text x=\"" + Num(spot.label.left) + "\" y=\"" + Num(spot.label.top + kBaseline) +
               "\" fill=\"" + colour + "\">";
        for (size_t i = 0; i < spot.farspans.size(); ++i) {
            const FarspanRow& r = *spot.farspans[i];
            const std::string name = FarspanName(r.id) + (r.ancient ? " ancient" : "");
            if (i > 0) out += ", ";
            out += i == 0 ? name : "<tspan fill=\"" + OwnerColour(r.owner) + "\">" + name + "</tspan>";
        }
        out += "</text>\n";
    }
    out += "</g>\n";

    // The legend: every owner on the map, then the marks.
    std::map<int, std::string> owners;
    for (const FarspanRow& r : s.farspans) owners[r.owner] = r.ownerName;
    for (const OrderRow& o : s.orders) owners.emplace(o.owner, o.ownerName);
    const int lx = kMargin * 2 + kMapSide - 10;
    int ly = kMargin + 10;
    out += "<g id=\"legend\" fill=\"#dde\">\n";
    out += "<text x=\"" + std::to_string(lx) + "\" y=\"" + std::to_string(ly) +
           "\" font-weight=\"bold\">Owners</text>\n";
    for (const auto& [owner, name] : owners) {
        ly += 20;
        out += "<circle cx=\"" + std::to_string(lx + 6) + "\" cy=\"" + std::to_string(ly - 4) +
               "\" r=\"6\" fill=\"none\" stroke-width=\"3\" stroke=\"" + OwnerColour(owner) + "\"/>\n";
        const std::string label = owner == 12    ? "ancient"
                                  : name.empty() ? "race " + std::to_string(owner)
                                                 : name;
        out += "<text x=\"" + std::to_string(lx + 20) + "\" y=\"" + std::to_string(ly) + "\">" + Host(label) +
               (owner != 12 ? " (player " + std::to_string(owner) + ")" : "") + "</text>\n";
    }
    ly += 34;
    out += "<circle cx=\"" + std::to_string(lx + 6) + "\" cy=\"" + std::to_string(ly - 4) +
           "\" r=\"2\" fill=\"" + kPlanetColour + "\"/>\n<text x=\"" + std::to_string(lx + 20) + "\" y=\"" +
           std::to_string(ly) + "\">planet</text>\n";
    ly += 20;
    out += "<path d=\"M " + std::to_string(lx + 6) + " " + std::to_string(ly - 11) +
           " l 7 7 l -7 7 l -7 -7 Z\" fill=\"" + kAlienColour + "\"/>\n<text x=\"" + std::to_string(lx + 20) +
           "\" y=\"" + std::to_string(ly) + "\">alien ship, dashed to where it heads</text>\n";
    ly += 20;
    out += "<path d=\"M " + std::to_string(lx + 6) + " " + std::to_string(ly - 8) +
           " l 4 7 l -8 0 Z\" fill=\"#dde\"/>\n<text x=\"" + std::to_string(lx + 20) + "\" y=\"" +
           std::to_string(ly) + "\">ship with an order this turn</text>\n";
    out += "</g>\n";
    out += "</svg>\n";
    return out;
}
