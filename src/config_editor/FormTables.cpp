/*
 * Holds the layout of the three editor forms as constant rows and hands each form out as one table
 * of its frame, controls and focus order. A form is built from such a table, after which handlers
 * and field rules find its controls by name, so a renamed control must be renamed in the focus
 * order, the rules and the handlers too. Names need to be distinct within one form only: btnOK
 * stands on all three. The initial texts matter beyond looks, because the main form reads its
 * boxes back as the configuration when no stored one is loaded.
 */
#include "config_editor/FormTables.h"

// The tables keep one control a line, as a form designer lists them.
// clang-format off
namespace {

// Short names for the kinds, so that a row of the tables below can give its kind as one bare word.
constexpr ControlKind Frame = ControlKind::Frame;
constexpr ControlKind Label = ControlKind::Label;
constexpr ControlKind TextBox = ControlKind::TextBox;
constexpr ControlKind CheckBox = ControlKind::CheckBox;
constexpr ControlKind Button = ControlKind::Button;

// Its stored position (row 2, column 5) is replaced when the form loads.
constexpr FormSpec kMainForm{"Farspan", "Farspan Configuration", 2, 5, 22, 74};

// name, kind, container, row, column, height, width, caption or initial text (a
// range's caption comes from ConfigBounds when the form is built)
constexpr ControlSpec kMainControls[] = {
    {"Frame2", Frame, nullptr, 1, 1, 11, 71, "Configuration Items"},
    {"Label10", Label, "Frame2", 0, 27, 1, 22, "Number of Farspans:"},
    {"txtNumberOfGates", TextBox, "Frame2", 0, 49, 1, 7, "40"},
    {"Label2", Label, "Frame2", 0, 57, 1, 11, ""},
    {"Label11", Label, "Frame2", 1, 20, 1, 29, "Damage to destroy Farspan:"},
    {"txtDamageToDestroy", TextBox, "Frame2", 1, 49, 1, 7, "500"},
    {"Label4", Label, "Frame2", 1, 57, 1, 11, ""},
    {"Label12", Label, "Frame2", 2, 9, 1, 40, "Chance ship will be lost in Hyperspace:"},
    {"txtChanceLost", TextBox, "Frame2", 2, 49, 1, 7, "0.5"},
    {"Label7", Label, "Frame2", 2, 57, 1, 11, ""},
    {"Label13", Label, "Frame2", 3, 4, 1, 45, "Range that Farspans are visible to others:"},
    {"txtVisibilityRange", TextBox, "Frame2", 3, 49, 1, 7, "50"},
    {"Label8", Label, "Frame2", 3, 57, 1, 11, ""},
    {"Label3", Label, "Frame2", 4, 10, 1, 39, "Maximum number of alien ships in play:"},
    {"txtMaxAlienShips", TextBox, "Frame2", 4, 49, 1, 7, "20"},
    {"Label9", Label, "Frame2", 4, 57, 1, 11, ""},
    {"Label14", Label, "Frame2", 5, 17, 1, 32, "Chance of alien ship appearing:"},
    {"txtChanceOfAlien", TextBox, "Frame2", 5, 49, 1, 7, "2"},
    {"Label15", Label, "Frame2", 5, 57, 1, 8, ""},
    {"btnEditMinerals", Button, "Frame2", 6, 6, 3, 24, "Edit Mineral Costs"},
    {"btnEditToggles", Button, "Frame2", 6, 38, 3, 24, "Edit Toggles"},
    {"Frame3", Frame, nullptr, 12, 1, 3, 70, "Path to Game Directory"},
    {"txtGamePath", TextBox, "Frame3", 0, 1, 1, 67, ""},
    {"Frame1", Frame, nullptr, 15, 1, 5, 43, ""},
    {"Label5", Label, "Frame1", 0, 1, 1, 39, "Farspan -- Version 2.00", Align::Centre},
    {"btnOK", Button, nullptr, 16, 45, 3, 12, "OK"},
    {"btnCancel", Button, nullptr, 16, 59, 3, 12, "Cancel"},
};

// Focus order differs from the order of the rows: btnEditToggles comes straight after the numeric
// boxes, btnCancel before btnOK, and btnEditMinerals last. All seven text boxes and four buttons
// are listed; frames and labels are not.
constexpr const char* kMainTabOrder[] = {
    "txtNumberOfGates", "txtDamageToDestroy", "txtChanceLost", "txtVisibilityRange",
    "txtMaxAlienShips", "txtChanceOfAlien",   "btnEditToggles", "txtGamePath",
    "btnCancel",        "btnOK",              "btnEditMinerals",
};

// Designed at row 4, column 10. Measured from the main form's corner at row 1, column 3 on an
// 80-column screen, that is an offset of 3 rows and 7 columns.
constexpr FormSpec kTogglesForm{"Toggles", "Farspan Configuration Toggles", 4, 10, 11, 62};

// name, kind, container, row, column, height, width, caption, alignment, visible, initial value
constexpr ControlSpec kTogglesControls[] = {
    {"chkGravitonic", CheckBox, nullptr, 1, 4, 1, 51, "Gravitonic accelerator ships can use Farspans",
     Align::Left, true, 1},
    {"chkCloaked", CheckBox, nullptr, 2, 4, 1, 51, "Ships can use Farspans while CLOAKED", Align::Left, true, 1},
    {"chkAllowAncient", CheckBox, nullptr, 3, 4, 1, 51, "Allow Ancient Farspan at 2000,2000", Align::Left, true, 1},
    {"chkAllowAlienShips", CheckBox, nullptr, 5, 4, 1, 35, "Allow Alien Ships to appear", Align::Left, true, 1},
    {"btnOK", Button, nullptr, 6, 21, 3, 18, "OK"},
};

// The order does not follow the screen: chkCloaked on row 2 precedes chkGravitonic on row 1, and
// btnOK comes before the last two check boxes.
constexpr const char* kTogglesTabOrder[] = {
    "chkCloaked", "chkGravitonic", "btnOK", "chkAllowAncient", "chkAllowAlienShips",
};

// Row 3, column 15 lies 2 rows and 12 columns from the main form's corner at 80 columns. In the
// rows below, the designed lblTotal of 2600 is 150 + 450 + 1500 + 500; neutronium's 1000 is not
// part of it. Changing one of those four amounts calls for a new total. The three lblErr labels
// start hidden.
constexpr FormSpec kMineralsForm{"frmEditMinerals", "Edit Mineral Values", 3, 15, 17, 56};

// name, kind, container, row, column, height, width, caption or initial text, alignment, visible
constexpr ControlSpec kMineralsControls[] = {
    {"Frame1", Frame, nullptr, 1, 2, 13, 50, "Minerals to build a Farspan"},
    {"Label5", Label, "Frame1", 0, 3, 1, 13, "Neutronium:", Align::Right},
    {"txtNeutronium", TextBox, "Frame1", 0, 17, 1, 7, "1000"},
    {"Label11", Label, "Frame1", 0, 25, 1, 11, ""},
    {"Label1", Label, "Frame1", 2, 3, 1, 13, "Tritanium:", Align::Right},
    {"txtTritanium", TextBox, "Frame1", 2, 17, 1, 7, "150"},
    {"Label7", Label, "Frame1", 2, 25, 1, 11, ""},
    {"Label2", Label, "Frame1", 3, 3, 1, 13, "Duranium:", Align::Right},
    {"txtDuranium", TextBox, "Frame1", 3, 17, 1, 7, "450"},
    {"Label9", Label, "Frame1", 3, 25, 1, 11, ""},
    {"Label3", Label, "Frame1", 4, 3, 1, 13, "Molybdenum:", Align::Right},
    {"txtMolybdenum", TextBox, "Frame1", 4, 17, 1, 7, "1500"},
    {"Label8", Label, "Frame1", 4, 25, 1, 11, ""},
    {"Label4", Label, "Frame1", 5, 3, 1, 13, "Supplies:", Align::Right},
    {"txtSupplies", TextBox, "Frame1", 5, 17, 1, 7, "500"},
    {"Label6", Label, "Frame1", 5, 25, 1, 11, ""},
    {"Label10", Label, "Frame1", 6, 4, 1, 32, "--------------------------------"},
    {"Label12", Label, "Frame1", 7, 4, 1, 12, "Cargo Total:", Align::Right},
    {"lblTotal", Label, "Frame1", 7, 18, 1, 5, "2600"},
    {"lblErr1", Label, "Frame1", 7, 24, 1, 18, "<-- Must fit on", Align::Left, false},
    {"lblErr2", Label, "Frame1", 8, 28, 1, 18, "Super Transport", Align::Left, false},
    {"lblErr3", Label, "Frame1", 9, 28, 1, 17, "", Align::Left, false},
    {"btnOK", Button, "Frame1", 8, 3, 3, 20, "OK"},
};

// Here the focus runs down the text boxes in row order and ends at the button.
constexpr const char* kMineralsTabOrder[] = {
    "txtNeutronium", "txtTritanium", "txtDuranium", "txtMolybdenum", "txtSupplies", "btnOK",
};

}  // namespace
// clang-format on

const FormTable& MainFormTable() {
    // Made at the first call and kept until the program ends. The spans point at the constant
    // arrays above, which live as long, so callers may keep the reference.
    static const FormTable table{kMainForm, kMainControls, kMainTabOrder};
    return table;
}

// The four check boxes have the initial value 1, so without a stored configuration the form starts
// with every toggle ticked.
const FormTable& TogglesFormTable() {
    static const FormTable table{kTogglesForm, kTogglesControls, kTogglesTabOrder};
    return table;
}

// Rows name their container, and all controls of this form but Frame1 itself sit in Frame1, so
// their cells count from that frame.
const FormTable& MineralsFormTable() {
    static const FormTable table{kMineralsForm, kMineralsControls, kMineralsTabOrder};
    return table;
}
