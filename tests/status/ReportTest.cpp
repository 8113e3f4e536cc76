// The whole report of a small game, as text and as JSON: one farspan of a
// player beside the ancient one, one alien ship, one order; a planet name in
// code page 437 and a ship name that JSON must escape.
#include <gtest/gtest.h>

#include <limits>

#include "OrdersGame.h"
#include "StatusGame.h"
#include "hostio/HostStamp.h"

namespace {

// Gives the two report tests and the JSON parse test below the same numbers. It builds on what the
// StatusGame constructor has already written (planets, hulls, races, the ancient farspan in slot
// 1), so call it once on a fresh game and before a program is run on it. It takes slot 2, UFO
// record 2, ships 4 and 400 and alien entry 1.
void MakeSmallGame(StatusGame& game) {
    // Replaces the name Corvin from the constructor. The hex escape ends at the r, which is no hex
    // digit, so the name is six bytes with 0x94 as its second; code page 437 reads that byte as ö.
    GameBuilder(game.g).PlanetName(3, "C\x94rvin");
    // Damage 125 of the 500 that destroy a farspan gives the 25 % in the reports. Aldara is 600
    // and 400 away on the two axes, sqrt(520000) = 721, and Brask is exactly as far; the expected
    // reports name Aldara, so they also fix that this tie goes to the lower planet id.
    game.PutFarspan(2, 1, 2100, 1900, 2, 125, 3);
    // The ship stands at the position of the farspan in slot 2, the one the expected outcome says
    // it repairs. With the escapes resolved its name holds two quotes and one backslash, which the
    // text report prints as they are.
    game.PutShip(4, 1, 2100, 1900, "RFS", 0, "Tin \"ker\" \\1");
    // PutShip takes no cargo and ShipOf fills in fuel alone, so the record is read back, given
    // supplies and written again under the same id. The position does not change, so the position
    // record from the first PutShip still fits.
    ShipRecord tinker = game.g.Ship(4);
    tinker.Cargo[Cargo::Supplies] = 50;
    game.g.PutShip(4, tinker);
    // Owner 12 lies beyond the 11 named races and marks an alien ship. It is built with MakeShip,
    // not ShipOf, so hull and fuel are set here: hull 1 is the scout, whose tank of 90 the 90
    // Neutronium fills exactly.
    ShipRecord alien = MakeShip(400, 12, 1600, 1600, "zq!");
    alien.HullType = 1;
    alien.Cargo[Cargo::Neutronium] = 90;
    alien.Ammunition = 20;
    game.g.PutShip(400, alien);
    // Ties ship 400 to a destination. (1500, 2500) is exactly where planet 3 stands, so the
    // reports can give the planet's name beside the coordinates; another point would change both
    // expected blocks.
    game.g.PutAlien(1, MakeAlienEntry(400, 1500, 2500));
    // The stamp is ten characters of month, day and year followed directly by eight of time, with
    // no space between, and then the turn number: 20 bytes in the file. Month comes first, so
    // 01-03 appears as 2027-01-03.
    const HostStamp stamp = MakeHostStamp("01-03-202712:00:00", 23);
    GameDir::WriteBytes(game.g.InGame("NEXTTURN.HST"), {stamp.bytes.begin(), stamp.bytes.end()});
}

}  // namespace

// The text is compared as a whole, so a changed column width, blank line or word fails here and
// the block must be edited along with the report. Item 12 is 150 + 450 + 1500 + 500 = 2600, right
// at its limit and still good. F01 is 500 away on both axes from each of the three planets, 707
// light years, and the first of them is named.
TEST(Report, TextShowsEverySectionOfASmallGame) {
    // The whole text, exit 0: files as found, the rules with their item
    // numbers and ranges, both farspans, the alien ship heading for Corvin
    // (its name shown as code page 437 reads it), the repair's effect.
    StatusGame game;
    MakeSmallGame(game);
    const auto out = game.Status();
    EXPECT_EQ(out.status, 0);
    // Text writes ROOT for the temporary directory, whose path no expected block could hold. The ö
    // is two bytes in UTF-8 but one column wide, so the Fuel column lines up only if padding
    // counts characters, not bytes.
    EXPECT_EQ(game.Text(out), R"TXT(Game directory: ROOT/GAME
Host turn: 23 (2027-01-03 12:00:00)

Files
    FSCONFIG.HST  ROOT/GAME/FSCONFIG.HST
    SHIP.HST      ROOT/GAME/SHIP.HST
    UFO.HST       ROOT/GAME/UFO.HST
    XYPLAN.DAT    ROOT/GAME/XYPLAN.DAT
    PLANET.NM     ROOT/PLANET.NM
    HULLSPEC.DAT  ROOT/HULLSPEC.DAT
    SHIPXY.HST    ROOT/GAME/SHIPXY.HST
    ALIENSHP.HST  ROOT/GAME/ALIENSHP.HST
    FARSPAN.HST   ROOT/GAME/FARSPAN.HST
    PDATA.HST     ROOT/GAME/PDATA.HST
    RACE.NM       ROOT/GAME/RACE.NM
    NEXTTURN.HST  ROOT/GAME/NEXTTURN.HST
    MESSPNT.TMP   ROOT/GAME/MESSPNT.TMP (missing)
    MESS.TMP      ROOT/GAME/MESS.TMP (missing)
    FARSPAN.LOG   ROOT/GAME/FARSPAN.LOG (missing)
    FARSPAN.LST   ROOT/GAME/FARSPAN.LST (missing)

Rules
    Item  1  Number of Farspans                            10    (1 to 40)
    Item  2  Damage to destroy Farspan                     500   (250 to 1500)
    Item  3  Chance ship will be lost in Hyperspace (%)    0.5   (0.1 to 1.0)
    Item  4  Range that Farspans are visible to others     50    (20 to 5000)
    Item  5  Maximum number of alien ships in play         20    (0 to 20)
    Item  6  Chance of alien ship appearing (%)            2     (0 to 10)
    Item  7  Neutronium to build a farspan                 1000  (50 to 1500)
    Item  8  Tritanium to build a farspan                  150   (50 to 1500)
    Item  9  Duranium to build a farspan                   450   (50 to 1500)
    Item 10  Molybdenum to build a farspan                 1500  (50 to 1500)
    Item 11  Supplies to build a farspan                   500   (50 to 1500)
    Item 12  Cargo of items 8 to 11 together               2600  (at most 2600)
             Cloaked ships may use farspans                yes   (yes or no)
             Gravitonic ships may use farspans             yes   (yes or no)
             Alien ships may appear                        yes   (yes or no)
             Ancient farspan for a new game                yes   (yes or no)

Farspans
    Id   Slot Owner         Position      Nearest planet                        Damage   Used  UFO
    F01  1    ancient       (2000, 2000)  Aldara, 707 light years               0.0 %    0     #1
    F02  2    Quorlith      (2100, 1900)  Aldara, 721 light years               25.0 %   3     #2

Alien ships
    Entry Ship  Hull                      Position      Heads for                     Fuel  Ammunition
    1     400   Ember Class Scout         (1600, 1600)  Cörvin (1500, 2500)           90    20

This turn's orders
    Ship #4 'Tin "ker" \1' (Quorlith) at (2100, 1900), repair: repairs F02: damage 25 % -> 23 %

Checks
    all good

The next run would complete.
)TXT");
}

// Values stand here beside their readable forms: damage 125 with damagePercent 25, owner 12 with
// "ancient". Sizes follow from the records put: UFO.HST has 156 bytes for two records of 78,
// FARSPAN.HST 140 for ten slots of 14. A further record or slot in the set-up changes them.
TEST(Report, JsonHoldsTheSameContent) {
    // The same game as one JSON document: host names as Unicode, the ship's
    // quotes and backslash escaped, the order's own log lines.
    StatusGame game;
    // Shared with the text test, so a change to this set-up needs both expected blocks changed.
    MakeSmallGame(game);
    const auto out = game.Status("--json");
    EXPECT_EQ(out.status, 0);
    // The delimiter JSON is needed: labels ending in (%) are followed by a quote, and that pair
    // would end a plain raw string. Backslashes stand for themselves in here, so the two in
    // GAME\\SHIP.HST are the escaped form of a single one. Missing files stay in the list with
    // size 0 and writable false, and the toggles carry item 0.
    EXPECT_EQ(game.Text(out), R"JSON({
  "directory": "ROOT/GAME",
  "hostTurn": {"turn": 23, "time": "2027-01-03 12:00:00"},
  "files": [
    {"name": "FSCONFIG.HST", "lookedFor": "GAME\\FSCONFIG.HST", "path": "ROOT/GAME/FSCONFIG.HST", "kind": "regular", "link": false, "writable": true, "runWrites": false, "size": 32},
    {"name": "SHIP.HST", "lookedFor": "GAME\\SHIP.HST", "path": "ROOT/GAME/SHIP.HST", "kind": "regular", "link": false, "writable": true, "runWrites": true, "size": 53502},
    {"name": "UFO.HST", "lookedFor": "GAME\\UFO.HST", "path": "ROOT/GAME/UFO.HST", "kind": "regular", "link": false, "writable": true, "runWrites": true, "size": 156},
    {"name": "XYPLAN.DAT", "lookedFor": "GAME\\XYPLAN.DAT", "path": "ROOT/GAME/XYPLAN.DAT", "kind": "regular", "link": false, "writable": true, "runWrites": false, "size": 18},
    {"name": "PLANET.NM", "lookedFor": "PLANET.NM", "path": "ROOT/PLANET.NM", "kind": "regular", "link": false, "writable": true, "runWrites": false, "size": 60},
    {"name": "HULLSPEC.DAT", "lookedFor": "HULLSPEC.DAT", "path": "ROOT/HULLSPEC.DAT", "kind": "regular", "link": false, "writable": true, "runWrites": false, "size": 120},
    {"name": "SHIPXY.HST", "lookedFor": "GAME\\SHIPXY.HST", "path": "ROOT/GAME/SHIPXY.HST", "kind": "regular", "link": false, "writable": true, "runWrites": true, "size": 4000},
    {"name": "ALIENSHP.HST", "lookedFor": "GAME\\ALIENSHP.HST", "path": "ROOT/GAME/ALIENSHP.HST", "kind": "regular", "link": false, "writable": true, "runWrites": true, "size": 120},
    {"name": "FARSPAN.HST", "lookedFor": "GAME\\FARSPAN.HST", "path": "ROOT/GAME/FARSPAN.HST", "kind": "regular", "link": false, "writable": true, "runWrites": true, "size": 140},
    {"name": "PDATA.HST", "lookedFor": "GAME\\PDATA.HST", "path": "ROOT/GAME/PDATA.HST", "kind": "regular", "link": false, "writable": true, "runWrites": false, "size": 42502},
    {"name": "RACE.NM", "lookedFor": "GAME\\RACE.NM", "path": "ROOT/GAME/RACE.NM", "kind": "regular", "link": false, "writable": true, "runWrites": false, "size": 682},
    {"name": "NEXTTURN.HST", "lookedFor": "GAME\\NEXTTURN.HST", "path": "ROOT/GAME/NEXTTURN.HST", "kind": "regular", "link": false, "writable": true, "runWrites": false, "size": 20},
    {"name": "MESSPNT.TMP", "lookedFor": "GAME\\MESSPNT.TMP", "path": "ROOT/GAME/MESSPNT.TMP", "kind": "missing", "link": false, "writable": false, "runWrites": true, "size": 0},
    {"name": "MESS.TMP", "lookedFor": "GAME\\MESS.TMP", "path": "ROOT/GAME/MESS.TMP", "kind": "missing", "link": false, "writable": false, "runWrites": true, "size": 0},
    {"name": "FARSPAN.LOG", "lookedFor": "GAME\\FARSPAN.LOG", "path": "ROOT/GAME/FARSPAN.LOG", "kind": "missing", "link": false, "writable": false, "runWrites": true, "size": 0},
    {"name": "FARSPAN.LST", "lookedFor": "GAME\\FARSPAN.LST", "path": "ROOT/GAME/FARSPAN.LST", "kind": "missing", "link": false, "writable": false, "runWrites": true, "size": 0}
  ],
  "rules": [
    {"item": 1, "label": "Number of Farspans", "value": 10, "range": "1 to 40", "bad": false},
    {"item": 2, "label": "Damage to destroy Farspan", "value": 500, "range": "250 to 1500", "bad": false},
    {"item": 3, "label": "Chance ship will be lost in Hyperspace (%)", "value": 0.5, "range": "0.1 to 1.0", "bad": false},
    {"item": 4, "label": "Range that Farspans are visible to others", "value": 50, "range": "20 to 5000", "bad": false},
    {"item": 5, "label": "Maximum number of alien ships in play", "value": 20, "range": "0 to 20", "bad": false},
    {"item": 6, "label": "Chance of alien ship appearing (%)", "value": 2, "range": "0 to 10", "bad": false},
    {"item": 7, "label": "Neutronium to build a farspan", "value": 1000, "range": "50 to 1500", "bad": false},
    {"item": 8, "label": "Tritanium to build a farspan", "value": 150, "range": "50 to 1500", "bad": false},
    {"item": 9, "label": "Duranium to build a farspan", "value": 450, "range": "50 to 1500", "bad": false},
    {"item": 10, "label": "Molybdenum to build a farspan", "value": 1500, "range": "50 to 1500", "bad": false},
    {"item": 11, "label": "Supplies to build a farspan", "value": 500, "range": "50 to 1500", "bad": false},
    {"item": 12, "label": "Cargo of items 8 to 11 together", "value": 2600, "range": "at most 2600", "bad": false},
    {"item": 0, "label": "Cloaked ships may use farspans", "value": true, "range": "yes or no", "bad": false},
    {"item": 0, "label": "Gravitonic ships may use farspans", "value": true, "range": "yes or no", "bad": false},
    {"item": 0, "label": "Alien ships may appear", "value": true, "range": "yes or no", "bad": false},
    {"item": 0, "label": "Ancient farspan for a new game", "value": true, "range": "yes or no", "bad": false}
  ],
  "farspans": [
    {"id": 1, "name": "F01", "slot": 1, "owner": 12, "ownerName": "ancient", "x": 2000, "y": 2000, "nearestPlanet": {"id": 1, "name": "Aldara", "distance": 707}, "damage": 0, "damagePercent": 0, "timesUsed": 0, "ufoRecord": 1, "ufoParentId": 101, "ancient": true, "beyondNumberOfFarspans": false},
    {"id": 2, "name": "F02", "slot": 2, "owner": 1, "ownerName": "Quorlith", "x": 2100, "y": 1900, "nearestPlanet": {"id": 1, "name": "Aldara", "distance": 721}, "damage": 125, "damagePercent": 25, "timesUsed": 3, "ufoRecord": 2, "ufoParentId": 101, "ancient": false, "beyondNumberOfFarspans": false}
  ],
  "aliens": [
    {"entry": 1, "ship": 400, "hull": "Ember Class Scout", "x": 1600, "y": 1600, "target": {"x": 1500, "y": 2500, "planet": 3, "name": "Cörvin"}, "fuel": 90, "ammunition": 20, "inPlay": true}
  ],
  "ordersPreviewed": true,
  "orders": [
    {"ship": 4, "shipName": "Tin \"ker\" \\1", "owner": 1, "ownerName": "Quorlith", "order": "repair", "target": null, "x": 2100, "y": 1900, "done": true, "outcome": "repairs F02: damage 25 % -> 23 %", "chances": [], "log": ["    Ship #4 attempting to repair Farspan", "    Farspan ID# 2 has been repaird"]}
  ],
  "checks": [],
  "auxhost": {"path": "ROOT/GAME/AUXHOST2.INI", "found": true, "lines": [
      {"line": 1, "text": "FARSPAN.EXE GAME", "argument": "GAME", "directory": "ROOT/GAME", "leadsHere": true}
    ]},
  "nextRun": {"completes": true, "reason": null}
}
)JSON");
}

// Each game is read back twice: the first script judges types, the second prints values for
// comparison. Python counts True as an int, so the first script rules bool out where a number is
// due; it accepts None there, for a number JSON cannot spell.
TEST(Report, JsonParsesWithNumbersAsNumbersAndFlagsAsTrueOrFalse) {
    // The JSON read back by a JSON parser (python3's, which refuses NaN and
    // Infinity here): each rule's value a number, a toggle's true or false,
    // and nowhere a text that only spells a number or a yes/no. Games: the
    // small one, the orders game, and one whose FSCONFIG.HST holds a chance of
    // loss that is no number (NaN) and a damage out of range.
    const std::string check = R"PY(
import json, re, sys
def refuse(constant):
    raise ValueError("not JSON: " + constant)
doc = json.load(open(sys.argv[1]), parse_constant=refuse)
faults = []
for rule in doc["rules"]:
    value = rule["value"]
    if rule["item"] == 0:
        good = isinstance(value, bool)
    else:
        good = value is None or (isinstance(value, (int, float)) and not isinstance(value, bool))
    if not good:
        faults.append("rule %s: %r" % (rule["label"], value))
def walk(node, path):
    if isinstance(node, dict):
        for key, value in node.items():
            walk(value, path + "." + key)
    elif isinstance(node, list):
        for i, value in enumerate(node):
            walk(value, path + "[%d]" % i)
    elif isinstance(node, str) and re.fullmatch(r"-?[0-9]+([.][0-9]+)?|yes|no|true|false", node):
        faults.append("%s is the text %r" % (path, node))
walk(doc, "")
print("\n".join(faults) if faults else "parsed %d rules" % len(doc["rules"]))
)PY";
    // make is a plain function pointer, so a lambda in the table may not capture anything. values
    // is spelled as Python's str() prints the parsed values: True or False for a toggle, None for
    // null.
    struct Case {
        const char* name;
        void (*make)(StatusGame&);
        std::string values;  // the rules' values as parsed, in order
    };
    // Starts from a good configuration so that just two items are off. JSON has no NaN, so null is
    // due for the chance of loss, None in the table. 3000 is above the limit of 1500 but is a
    // number all the same and must appear as it stands.
    FarspanConfig damaged = StatusGame::Config();
    damaged.ChanceLost = std::numeric_limits<float>::quiet_NaN();
    damaged.DamageToDestroy = 3000;
    // The values follow the order of the rules: items 1 to 12, then the four toggles. The orders
    // game differs from the small one in the first toggle, cloaked ships, which is False there.
    const Case cases[] = {
        {"small", MakeSmallGame, "10 500 0.5 50 20 2 1000 150 450 1500 500 2600 True True True True"},
        {"orders", MakeOrdersGame, "10 500 0.5 50 20 2 1000 150 450 1500 500 2600 False True True True"},
        {"damaged rules", [](StatusGame&) {},
         "10 3000 None 50 20 2 1000 150 450 1500 500 2600 True True True True"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The std::string around c.name makes the comparison one of letters; two const char* would
        // be compared by address. A name changed in the table must be changed here and in the next
        // line too.
        StatusGame game(std::string(c.name) == "orders" ? OrdersConfig() : StatusGame::Config());
        if (std::string(c.name) == "damaged rules") game.g.WriteConfig(damaged);
        c.make(game);
        // noGame is true because GAME has to stand before the redirection, not at the end behind
        // the python3 command. The semicolon lets python3 run even when fsstatus ends with a
        // status other than 0, so the status checked below is python3's. doc.json lands in ROOT,
        // where Status changes to.
        const auto parsed =
            game.Status("--json GAME >doc.json; python3 -c " + programs::Quoted(check) + " doc.json", true);
        EXPECT_EQ(parsed.status, 0) << parsed.text;
        // Faults leave python3's status at 0, since the script prints them and ends normally: this
        // text is what reveals them, while the status reveals a document that does not parse. 16
        // is 12 items and 4 toggles.
        EXPECT_EQ(parsed.text, "parsed 16 rules\n");
        // Printing with str() also fixes how numbers are written: 1000.0 in the JSON would be read
        // as a float, print as 1000.0 and fail. The line break in the literal separates the import
        // from the print statement.
        const auto values =
            game.Status("--json GAME >doc.json; python3 -c " +
                            programs::Quoted("import json, sys\nprint(\" \".join(str(r[\"value\"]) for r in "
                                             "json.load(open(sys.argv[1]))[\"rules\"]))") +
                            " doc.json",
                        true);
        EXPECT_EQ(values.text, c.values + "\n");
    }
}
