// fsdemo-game: writes a small game for the demo, a host directory with hull
// records, planet names and race names, and a game directory inside it
// with planets, ships, a UFO file of another add-on and the farspan
// databases, initialised by the same routines fsconfig runs when the host
// answers Yes. All names and numbers are the demo's own. Policy: writes only
// into a directory that is new or empty, and marks it as a demo directory.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "DemoFiles.h"
#include "config_editor/Initialisation.h"
#include "gamewriter/GameImage.h"
#include "hostio/Records.h"

namespace {

namespace fsys = std::filesystem;

constexpr int kShips = 500;
constexpr int kPlanets = 500;
constexpr int kHulls = 105;
constexpr const char* kMarker = ".farspan-demo";

// ---- Hulls: fifteen families in seven sizes, numbered family by family.
struct HullSize {
    const char* kind;
    int fuel, crew, mass, cargo, bays, launchers, beams;
};
const HullSize kSizes[] = {
    {"Scout", 80, 10, 30, 20, 0, 0, 1},
    {"Cutter", 150, 40, 70, 40, 0, 1, 2},
    {"Frigate", 250, 120, 140, 80, 0, 2, 4},
    {"Freighter", 600, 30, 160, 1200, 0, 0, 0},
    {"Destroyer", 350, 250, 220, 120, 0, 4, 6},
    {"Cruiser", 500, 480, 330, 200, 4, 3, 8},
    {"Dreadnought", 900, 1200, 600, 400, 8, 6, 10},
};
const char* const kFamilies[] = {"Dawn",  "Ember", "Flint", "Gale", "Harrow", "Ivory",  "Jade", "Kite",
                                 "Lumen", "Mire",  "Nadir", "Onyx", "Pike",   "Quarry", "Rook"};

HullRecord MakeHull(int n) {
    const int family = (n - 1) % 15;
    const HullSize& size = kSizes[(n - 1) / 15];
    HullRecord h{};
    h.Name = std::string(kFamilies[family]) + " Class " + size.kind;
    h.FuelTank = size.fuel + 10 * family;
    h.Crew = size.crew;
    h.Mass = size.mass + 5 * family;
    h.Cargo = size.cargo + 10 * family;
    h.FighterBays = size.bays;
    h.TorpedoLaunchers = size.launchers;
    h.BeamCount = size.beams;
    return h;
}

// ---- Races.
struct Race {
    const char* full;
    const char* shortName;
    const char* adjective;
};
const Race kRaces[11] = {
    {"The Quorlith Assembly", "The Quorlith", "Quorlith"},
    {"The Brannic Free Worlds", "The Brannic", "Brannic"},
    {"The Veshari Shroud", "The Veshari", "Veshari"},
    {"The Ulmok Deep Hives", "The Ulmok", "Ulmok"},
    {"The Tessaline Choir", "The Tessaline", "Tessaline"},
    {"The Korva Reach", "The Korva", "Korva"},
    {"The Imbrium League", "The Imbrians", "Imbrian"},
    {"The Saelith Drift", "The Saelith", "Saelith"},
    {"The Grondar Holds", "The Grondar", "Grondar"},
    {"The Pellan Orrery", "The Pellan", "Pellan"},
    {"The Nyxari Compact", "The Nyxari", "Nyxari"},
};

// ---- Planets: 24 placed by hand around the ancient farspan at 2000, 2000,
// the rest on a wide ring farther out.
struct Planet {
    const char* name;
    int x, y, owner;
    const char* code;
};
const Planet kNearPlanets[] = {
    {"Aldara", 2060, 1950, 0, "   "},  {"Brask", 1940, 2040, 0, "   "},
    {"Cenote", 2180, 1860, 0, "   "},  {"Drumlin", 2030, 2110, 0, "   "},
    {"Eskar", 1850, 2060, 0, "   "},   {"Fennec", 1960, 1880, 0, "   "},
    {"Gorse", 2240, 2010, 0, "   "},   {"Halyard", 1800, 1950, 1, "hly"},
    {"Isolde", 2120, 2160, 2, "isl"},  {"Jessamine", 1880, 2230, 0, "   "},
    {"Kestrel", 2300, 1800, 3, "kst"}, {"Lodestar", 1700, 1850, 1, "lds"},
    {"Merrow", 2320, 2200, 2, "con"},  {"Nocturne", 1680, 2250, 4, "noc"},
    {"Ossory", 2050, 1750, 0, "   "},  {"Pellucid", 1750, 2100, 4, "pel"},
    {"Quillon", 2200, 2320, 0, "   "}, {"Rampart", 2400, 1950, 0, "   "},
    {"Sorrel", 1600, 2000, 0, "   "},  {"Tamarack", 2000, 2400, 0, "   "},
    {"Umber", 2000, 1600, 0, "   "},   {"Vesper", 2250, 1650, 3, "vsp"},
    {"Wyvern", 1780, 1700, 0, "   "},  {"Yarrow", 2420, 2300, 0, "   "},
};
constexpr int kNearCount = static_cast<int>(sizeof kNearPlanets / sizeof kNearPlanets[0]);

std::string FarPlanetName(int n) {
    static const char* const first[] = {"Ka", "Lo", "Mi", "Nu", "Ve", "Ta",
                                        "Ro", "Si", "Xa", "Zo", "Be", "Du"};
    static const char* const second[] = {"ran",  "thos", "mir", "dell", "vos",
                                         "quin", "rith", "gar", "lune", "ssa"};
    static const char* const third[] = {"", " II", " III", " IV"};
    const int i = n - kNearCount - 1;
    return std::string(first[i % 12]) + second[(i / 12) % 10] + third[(i / 120) % 4];
}

void FarPlanetPosition(int n, int& x, int& y) {
    const double angle = n * 2.399963;  // the golden angle spreads them evenly
    const double radius = 650 + (n * 37) % 700;
    x = 2000 + static_cast<int>(std::lround(radius * std::cos(angle)));
    y = 2000 + static_cast<int>(std::lround(radius * std::sin(angle)));
}

// ---- Ships: the turn-1 orders are in their friendly codes and missions.
struct Ship {
    int id, owner;
    std::string name;
    int x, y, hull;
    const char* code;
    int mission;
    int fuel, tritanium, duranium, molybdenum, supplies;
    int beamType, beams;
    int dx, dy, speed;
};
const Ship kStoryShips[] = {
    // Builders: two succeed, one stands too close to Eskar, one lacks molybdenum.
    {1, 1, "Quorlith Mason", 2100, 1900, 50, "BFS", 0, 60, 60, 60, 60, 60, 0, 0, 0, 0, 0},
    {2, 2, "Brannic Foundry", 1900, 2120, 52, "BFS", 0, 120, 120, 120, 120, 120, 0, 0, 0, 0, 0},
    {3, 2, "Brannic Surveyor", 1853, 2062, 47, "BFS", 0, 100, 100, 100, 100, 100, 0, 0, 0, 0, 0},
    {4, 4, "Ulmok Digger", 2150, 2250, 48, "BFS", 0, 80, 80, 80, 20, 80, 0, 0, 0, 0, 0},
    // Waiting at the ancient farspan: a cloaked ship and one with gravitonic engines and empty tanks.
    {5, 3, "Veshari Whisper", 2000, 2000, 21, "wsp", 10, 100, 0, 0, 0, 0, 3, 2, 0, 0, 0},
    {6, 4, "Ulmok Lodestone", 2000, 2000, 44, "ldn", 0, 0, 0, 0, 0, 0, 2, 4, 0, 0, 0},
    // Asks for a farspan that does not exist.
    {7, 3, "Veshari Seeker", 2300, 1850, 5, "F00", 0, 50, 0, 0, 0, 0, 1, 1, 0, 0, 0},
    // Warships and helpers, all heading for the spot where the Brannic build.
    {8, 3, "Veshari Lance", 2000, 2000, 65, "AFS", 0, 200, 0, 0, 0, 0, 7, 4, -100, 120, 9},
    {9, 2, "Brannic Mender", 1880, 2100, 53, "mnd", 0, 100, 0, 0, 0, 300, 0, 0, 20, 20, 3},
    {10, 3, "Veshari Hammer", 1950, 2200, 95, "hmr", 0, 400, 0, 0, 0, 0, 10, 10, -50, -80, 9},
    {11, 2, "Brannic Courier", 1920, 2140, 17, "crr", 0, 100, 0, 0, 0, 0, 1, 2, -20, -20, 4},
    // Too weak to hurt anything, and a repair ship with almost no supplies.
    {12, 4, "Ulmok Ember", 2090, 1890, 18, "AFS", 0, 100, 0, 0, 0, 0, 1, 2, 10, 10, 4},
    {13, 1, "Quorlith Tinker", 1990, 1990, 2, "RFS", 0, 60, 0, 0, 0, 4, 0, 0, 0, 0, 0},
};
constexpr int kFirstFerry = 21;
constexpr int kFerries = 30;  // enough jumps that an alien ship comes through within a few turns

ShipRecord MakeShipRecord(const Ship& s) {
    ShipRecord r{};
    r.Id = s.id;
    r.Owner = s.owner;
    r.FriendlyCode = s.code;
    r.Speed = s.speed;
    r.WaypointDx = s.dx;
    r.WaypointDy = s.dy;
    r.X = s.x;
    r.Y = s.y;
    r.EngineType = 5;
    r.HullType = s.hull;
    r.BeamType = s.beamType;
    r.BeamCount = s.beams;
    r.Mission = s.mission;
    r.Crew = MakeHull(s.hull).Crew;
    r.Name = s.name;
    r.Cargo[Cargo::Neutronium] = s.fuel;
    r.Cargo[Cargo::Tritanium] = s.tritanium;
    r.Cargo[Cargo::Duranium] = s.duranium;
    r.Cargo[Cargo::Molybdenum] = s.molybdenum;
    r.Cargo[Cargo::Supplies] = s.supplies;
    return r;
}

std::vector<Ship> AllShips() {
    std::vector<Ship> ships(std::begin(kStoryShips), std::end(kStoryShips));
    for (int k = 0; k < kFerries; ++k)
        ships.push_back({kFirstFerry + k, 1, "Quorlith Ferry " + std::to_string(k + 1), 2000, 2000, 3, "fry",
                         0, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    return ships;
}

// ---- The rules of the demo: cheap farspans, weak ones, aliens as likely as
// the editor allows, and neither cloaked nor gravitonic ships allowed.
FarspanConfig DemoConfig() {
    FarspanConfig c{};
    c.NumberOfFarspans = 10;
    c.DamageToDestroy = 250;
    c.ChanceLost = 0.1f;
    c.VisibilityRange = 300;
    c.MaxAlienShips = 4;
    c.CloakedCanUse = 0;
    c.GravitonicCanUse = 0;
    c.AllowAncient = 1;
    c.ChanceOfAlien = 10;
    c.AllowAlienShips = 1;
    c.NeutroniumCost = 50;
    c.TritaniumCost = 50;
    c.DuraniumCost = 50;
    c.MolybdenumCost = 50;
    c.SuppliesCost = 50;
    return c;
}

void WriteHostDirectory(GameImage& demo) {
    for (int n = 1; n <= kHulls; ++n) demo.Put("hullspec.dat", 0, n, MakeHull(n));

    for (int n = 1; n <= kPlanets; ++n) {
        PlanetName name{};
        name.Name = n <= kNearCount ? std::string(kNearPlanets[n - 1].name) : FarPlanetName(n);
        demo.Put("planet.nm", 0, n, name);
    }

    // The game directory has no RACE.NM of its own: the turn processor takes
    // the host's, as it does in many real set-ups.
    struct RaceFile {
        FixedText<30> full[11];
        FixedText<20> shortName[11];
        FixedText<12> adjective[11];
    } races{};
    static_assert(sizeof(RaceFile) == sizeof(RaceNames));
    for (int r = 0; r < 11; ++r) {
        races.full[r] = kRaces[r].full;
        races.shortName[r] = kRaces[r].shortName;
        races.adjective[r] = kRaces[r].adjective;
    }
    demo.Put("race.nm", 0, 1, races);
}

void WriteGameDirectory(GameImage& demo) {
    Le16 count{};
    count = kPlanets;
    demo.Put("game/pdata.hst", 0, 1, count);
    for (int n = 1; n <= kPlanets; ++n) {
        PlanetXyRecord position{};
        PlanetRecord planet{};
        planet.FriendlyCode = "   ";
        if (n <= kNearCount) {
            const Planet& p = kNearPlanets[n - 1];
            position.X = p.x;
            position.Y = p.y;
            planet.Owner = p.owner;
            planet.FriendlyCode = p.code;
        } else {
            int x = 0, y = 0;
            FarPlanetPosition(n, x, y);
            position.X = x;
            position.Y = y;
        }
        demo.Put("game/xyplan.dat", 0, n, position);
        demo.Put("game/pdata.hst", 2, n, planet);
    }

    count = kShips;
    demo.Put("game/ship.hst", 0, 1, count);
    for (int n = 1; n <= kShips; ++n) {
        ShipRecord empty{};
        empty.Id = n;
        demo.Put("game/ship.hst", 2, n, empty);
        demo.Put("game/shipxy.hst", 0, n, ShipXyRecord{});
    }
    for (const Ship& s : AllShips()) {
        const ShipRecord r = MakeShipRecord(s);
        demo.Put("game/ship.hst", 2, s.id, r);
        ShipXyRecord p{};
        p.X = s.x;
        p.Y = s.y;
        p.Owner = s.owner;
        p.Mass = MakeHull(s.hull).Mass + s.fuel + s.tritanium + s.duranium + s.molybdenum + s.supplies;
        demo.Put("game/shipxy.hst", 0, s.id, p);
    }

    // Two objects of another add-on come first: farspans share the file.
    for (int n = 1; n <= 2; ++n) {
        UfoObjectRecord u{};
        u.Color = 6;
        u.Name = "Ion Beacon";
        u.Info1 = "Drifting";
        u.Info2 = n == 1 ? "Signal weak" : "Signal strong";
        u.X = n == 1 ? 1500 : 2600;
        u.Y = n == 1 ? 2500 : 1500;
        u.PlanetRange = 100;
        u.ShipRange = 100;
        u.Radius = 10;
        u.ParentId = 33;
        demo.Put("game/ufo.hst", 0, n, u);
    }
}

// Values in [0, 1) from a fixed seed, so every demo numbers its farspans alike.
float NextUniform(std::mt19937& engine) {
    return static_cast<float>(engine() >> 8) * (1.0f / 16777216.0f);
}

void InitialiseLikeFsconfig(const std::string& host) {
    const GameFiles files(SystemFileSystem(), host, "GAME\\", "GAME\\");
    const FarspanConfig config = DemoConfig();
    SaveConfig(files, config);
    UpdateAuxHost(files);
    const AncientPlacement ancient = PlaceAncientFarspan(files, config.AllowAncient != 0);
    if (ancient.noRoom) throw DemoError("no room for the ancient farspan in UFO.HST");
    std::mt19937 engine(2000);
    InitFarspanDatabase(files, config.NumberOfFarspans, config.AllowAncient != 0, ancient,
                        [&engine] { return NextUniform(engine); });
    InitAlienDatabase(files);
    for (const char* name : {"FSCONFIG.HST", "FARSPAN.HST", "ALIENSHP.HST", "AUXHOST2.INI"}) {
        if (!FileExists(host, std::string("GAME\\") + name))
            throw DemoError(std::string("fsconfig's initialisation wrote no ") + name);
    }
}

}  // namespace

int main(int argc, char** argv) {
    constexpr const char* kUsage =
        "Usage: fsdemo-game DIRECTORY\n"
        "Writes a demo game: DIRECTORY holds the host's files, DIRECTORY/game the game.\n";
    const std::string word = argc == 2 ? argv[1] : "";
    if (word == "--help" || word == "-h") {
        std::cout << kUsage;
        return 0;
    }
    // A word that starts with '-' is an option mistyped, never a directory to fill.
    if (argc != 2 || word.empty() || word[0] == '-') {
        std::cerr << kUsage;
        return 1;
    }
    const fsys::path host = fsys::absolute(argv[1]);
    std::error_code ec;
    if (fsys::exists(host) && !fsys::is_empty(host, ec)) {
        std::cerr << "fsdemo-game: " << host.string() << " is not empty; give a new directory\n";
        return 1;
    }
    try {
        GameImage demo;
        demo.gameDirectory = "game";
        const std::string marker = "farspan demo\n";
        demo.File(kMarker).assign(marker.begin(), marker.end());
        WriteHostDirectory(demo);
        WriteGameDirectory(demo);
        demo.Materialise(host.string());
        InitialiseLikeFsconfig(host.string());
    } catch (const DemoError& e) {
        std::cerr << "fsdemo-game: " << e.what() << '\n';
        return 1;
    } catch (const EditorFileError& e) {
        std::cerr << "fsdemo-game: " << e.fileName << ": " << DosErrorText(e.errorNumber) << '\n';
        return 1;
    } catch (const fsys::filesystem_error& e) {
        std::cerr << "fsdemo-game: " << e.what() << '\n';
        return 1;
    } catch (const std::runtime_error& e) {
        std::cerr << "fsdemo-game: " << e.what() << '\n';
        return 1;
    }
    std::cout << "Wrote a demo game: host directory " << host.string() << ", game directory "
              << (host / "game").string() << "\n";
    return 0;
}
