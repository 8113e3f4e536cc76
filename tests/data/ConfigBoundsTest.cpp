// The one table of configuration bounds: every bad item is listed (the turn
// names the highest), the single is compared in single precision, and the
// editor's entry range differs from the turn's only for the alien ship count.
#include <gtest/gtest.h>

#include <functional>

#include "data/ConfigBounds.h"
#include "support/GameDir.h"

TEST(ConfigBounds, ListsEveryBadItemAndTheTurnNamesTheHighest) {
    // A spoiled configuration and the items the check lists.
    struct Case {
        const char* name;
        std::function<void(FarspanConfig&)> spoil;
        std::vector<int> bad;
    };
    const Case cases[] = {
        {"good", [](FarspanConfig&) {}, {}},
        {"count 0 and supplies 0",
         [](FarspanConfig& c) {
             c.NumberOfFarspans = 0;
             c.SuppliesCost = 0;
         },
         {1, 11}},
        {"chance just below 0.1", [](FarspanConfig& c) { c.ChanceLost = 0.0999999f; }, {3}},
        {"chance at the single nearest 0.1", [](FarspanConfig& c) { c.ChanceLost = 0.1f; }, {}},
        {"no alien ships", [](FarspanConfig& c) { c.MaxAlienShips = 0; }, {}},
        {"21 alien ships", [](FarspanConfig& c) { c.MaxAlienShips = 21; }, {5}},
        {"cargo 2601",
         [](FarspanConfig& c) {
             c.TritaniumCost = 651;
             c.DuraniumCost = 650;
             c.MolybdenumCost = 650;
             c.SuppliesCost = 650;
         },
         {12}},
        {"neutronium 1500 beside a full hold",
         [](FarspanConfig& c) {
             c.NeutroniumCost = 1500;
             c.TritaniumCost = 650;
             c.DuraniumCost = 650;
             c.MolybdenumCost = 650;
             c.SuppliesCost = 650;
         },
         {}},
        {"tritanium 3000", [](FarspanConfig& c) { c.TritaniumCost = 3000; }, {8, 12}},
        {"negative damage", [](FarspanConfig& c) { c.DamageToDestroy = -250; }, {2}},
    };
    for (const Case& c : cases) {
        FarspanConfig config = GameDir::DefaultConfig();
        c.spoil(config);
        EXPECT_EQ(BadConfigItems(config), c.bad) << c.name;
        EXPECT_EQ(BadConfigItem(config), c.bad.empty() ? 0 : c.bad.back()) << c.name;
    }
}

TEST(ConfigBounds, TheEditorOffersWhatTheTurnAcceptsSaveTheAlienShipCount) {
    // Each row: the items in order, and the editor's lowest entry equal to the
    // turn's lowest value except for item 5 (1 against 0).
    int item = 0;
    for (const ConfigBound& b : ConfigBounds()) {
        EXPECT_EQ(b.item, ++item);
        EXPECT_EQ(b.entryLow, b.item == 5 ? 1.0 : b.low) << b.label;
        EXPECT_TRUE(WithinBounds(b, b.low)) << b.label;
        EXPECT_TRUE(WithinBounds(b, b.high)) << b.label;
        EXPECT_EQ(WithinBounds(b, b.low, true), b.item != 5) << b.label;
        EXPECT_FALSE(WithinBounds(b, b.high + 1)) << b.label;
    }
    EXPECT_EQ(item, 11);
}
