// The host's record layouts as far as the add-on uses them. Every byte that no
// rule owns is a named reserved span, so a record read and written back is
// byte-for-byte what the host wrote.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "core/Fields.h"

// What a ship carries in its hold, in the order SHIP.HST lays it out from
// offset 65 (a farspan's cost is checked in this order too). Neutronium is the
// ship's fuel.
enum class Cargo { Neutronium, Tritanium, Duranium, Molybdenum, Supplies };
constexpr Cargo kCargoKinds[] = {Cargo::Neutronium, Cargo::Tritanium, Cargo::Duranium, Cargo::Molybdenum,
                                 Cargo::Supplies};
using CargoHold = FieldsByKind<Le16, Cargo, std::size(kCargoKinds)>;
static_assert(sizeof(CargoHold) == 10);

// SHIP.HST, after a 2-byte header: one record per ship number 1 to 500.
struct ShipRecord {
    Le16 Id;                    // 0: ship number, equals the record number
    Le16 Owner;                 // 2: 1-11 player race, 12 alien, 0 no ship
    FixedText<3> FriendlyCode;  // 4
    Le16 Speed;                 // 7: warp
    Le16 WaypointDx;            // 9
    Le16 WaypointDy;            // 11
    Le16 X;                     // 13
    Le16 Y;                     // 15
    Le16 EngineType;            // 17
    Le16 HullType;              // 19: record number in HULLSPEC.DAT
    Le16 BeamType;              // 21
    Le16 BeamCount;             // 23
    Le16 FighterBays;           // 25
    Le16 TorpedoType;           // 27
    Le16 Ammunition;            // 29: torpedoes or fighters
    Le16 TorpedoLaunchers;      // 31
    Le16 Mission;               // 33
    Le16 Enemy;                 // 35
    uint8_t Reserved37[2];      // 37
    Le16 Damage;                // 39: percent
    Le16 Crew;                  // 41
    Le16 Colonists;             // 43
    FixedText<20> Name;         // 45
    CargoHold Cargo;            // 65: in Cargo's order, neutronium 65, tritanium 67,
                                //     duranium 69, molybdenum 71, supplies 73
    uint8_t Reserved75[28];     // 75: transfer orders and the like
    Le16 MissionTarget;         // 103
    Le16 Money;                 // 105
};
static_assert(sizeof(ShipRecord) == 107);
static_assert(offsetof(ShipRecord, Cargo) == 65);

// SHIPXY.HST, no header: one record per ship number.
struct ShipXyRecord {
    Le16 X;      // 0
    Le16 Y;      // 2
    Le16 Owner;  // 4
    Le16 Mass;   // 6
};
static_assert(sizeof(ShipXyRecord) == 8);

// PDATA.HST, after a 2-byte header: one record per planet 1 to 500.
struct PlanetRecord {
    Le16 Owner;                 // 0
    uint8_t Reserved2[2];       // 2
    FixedText<3> FriendlyCode;  // 4
    uint8_t Reserved7[78];      // 7
};
static_assert(sizeof(PlanetRecord) == 85);

// UFO.HST, no header. A record whose Color is 0 is free.
struct UfoObjectRecord {
    Le16 Color;           // 0
    FixedText<20> Name;   // 2
    FixedText<20> Info1;  // 22
    FixedText<20> Info2;  // 42
    Le16 X;               // 62
    Le16 Y;               // 64
    Le16 Speed;           // 66
    Le16 Heading;         // 68
    Le16 PlanetRange;     // 70
    Le16 ShipRange;       // 72
    Le16 Radius;          // 74
    Le16 ParentId;        // 76: 101 marks a farspan
};
static_assert(sizeof(UfoObjectRecord) == 78);

// XYPLAN.DAT, no header: one record per planet.
struct PlanetXyRecord {
    Le16 X;                // 0
    Le16 Y;                // 2
    uint8_t Reserved4[2];  // 4
};
static_assert(sizeof(PlanetXyRecord) == 6);

// PLANET.NM, no header: 20 blank-padded characters per planet.
struct PlanetName {
    FixedText<20> Name;  // 0
};
static_assert(sizeof(PlanetName) == 20);

// HULLSPEC.DAT, no header: one record per hull number.
struct HullRecord {
    FixedText<30> Name;      // 0
    uint8_t Reserved30[10];  // 30
    Le16 FuelTank;           // 40
    Le16 Crew;               // 42
    uint8_t Reserved44[2];   // 44
    Le16 Mass;               // 46
    uint8_t Reserved48[2];   // 48
    Le16 Cargo;              // 50
    Le16 FighterBays;        // 52
    Le16 TorpedoLaunchers;   // 54
    Le16 BeamCount;          // 56
    uint8_t Reserved58[2];   // 58
};
static_assert(sizeof(HullRecord) == 60);

// RACE.NM, one block read whole.
struct RaceNames {
    uint8_t Reserved0[550];       // 0: full and short names
    FixedText<12> Adjective[11];  // 550: race r at 550 + (r-1)*12
};
static_assert(sizeof(RaceNames) == 682);

// Host files no rule of the add-on reads or writes, kept here for their
// layouts: BDATA.HST, a 2-byte header and one 156-byte record per starbase;
// MINES.HST, no header and one 12-byte record per minefield; HCONFIG.HST, the
// host's configuration, of which the first 328 bytes form one block.

// FARSPAN.HST, no header: one 14-byte record per farspan slot.
struct FarspanRecord {
    Le16 Id;         // 0: the number players see; stays with the slot
    Le16 Owner;      // 2: 1-11 player race, 12 the ancient farspan, 0 free slot
    Le16 X;          // 4: -1 when free
    Le16 Y;          // 6: -1 when free
    Le16 Damage;     // 8: damage points taken
    Le16 UfoRecord;  // 10: 1-based UFO.HST record that shows it; 0 when free
    Le16 TimesUsed;  // 12: successful arrivals, never above 32000
};
static_assert(sizeof(FarspanRecord) == 14);

// ALIENSHP.HST, no header: 20 entries of 6 bytes.
struct AlienShipRecord {
    Le16 ShipId;   // 0: SHIP.HST record of the alien ship; 0 marks a free entry
    Le16 TargetX;  // 2: where the ship was last sent
    Le16 TargetY;  // 4
};
static_assert(sizeof(AlienShipRecord) == 6);

// MESSPNT.TMP, after a 2-byte count of the messages: one pointer per message
// into MESS.TMP, in the order the messages were sent.
struct PointerRecord {
    Le16 Recipient;  // 0: player race
    Le32 Start;      // 2: 1-based position of the text in MESS.TMP
    Le16 Length;     // 6: characters of text
};
static_assert(sizeof(PointerRecord) == 8);
