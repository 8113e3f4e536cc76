// The names the editor's field rules and toggles give their controls, held to
// the forms' tables when a form is built: a rule naming a control its form does
// not hold, or one of another kind, stops the build.
#include <gtest/gtest.h>

#include <functional>

#include "config_editor/EditorState.h"
#include "config_editor/FormTables.h"
#include "support/TestCase.h"

namespace {

using C = FarspanConfig;

// Every call makes a new Form from the table's three parts, so each case below resolves against a
// form of its own.
Form Build(const FormTable& table) {
    return Form(table.form, table.controls, table.tabOrder);
}

// The refusal's text, or "" when everything resolved.
std::string Refusal(const std::function<void()>& resolve) {
    // Only a FormTableError becomes text; an exception of another type passes through and fails
    // the test.
    try {
        resolve();
    } catch (const FormTableError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(FormTables, ARuleNamingAControlItsFormDoesNotHoldStopsTheBuild) {
    // Label2 is a label the main form does hold, so the misspelt box is what gets refused.
    const NumericField typo[] = {
        {"txtNumberOfGatez", FieldType::Integer, BoundOf(&C::NumberOfFarspans), "Illegal value.", "Label2"}};
    // The box name is right here, which lets the check get as far as the caption, the last member.
    const NumericField rangeOnABox[] = {{"txtNumberOfGates", FieldType::Integer,
                                         BoundOf(&C::NumberOfFarspans), "Illegal value.",
                                         "txtDamageToDestroy"}};
    const NumericField boxIsALabel[] = {
        {"Label2", FieldType::Integer, BoundOf(&C::NumberOfFarspans), "Illegal value.", "Label4"}};
    // The first entry resolves, so the refusal of chkCloacked shows that entries after the first
    // are checked too.
    const ToggleField toggleTypo[] = {{"chkCloaked", &C::CloakedCanUse}, {"chkCloacked", &C::CloakedCanUse}};
    struct In {
        const char* what;
        const FormTable& form;
        std::function<void(const Form&)> resolve;
    };
    // The lambda copies the span, not the rules it points to, so the arrays above must outlive the
    // loop that calls it.
    const auto fields = [](std::span<const NumericField> rules) {
        return [rules](const Form& form) { ResolveFields(form, rules); };
    };
    const auto toggles = [](std::span<const ToggleField> rules) {
        return [rules](const Form& form) { ResolveToggles(form, rules); };
    };
    // The rule arrays hold no text "Number of Farspans": a refusal gets that name through BoundOf.
    // Toggles have no bound, so theirs names the toggles table instead.
    const TestCase<In, std::string> cases[] = {
        {{"the main form's rules", MainFormTable(), fields(MainFormFields())}, ""},
        {{"the mineral costs' rules", MineralsFormTable(), fields(MineralFields())}, ""},
        {{"the toggles", TogglesFormTable(), toggles(ToggleFields())}, ""},
        {{"a misspelt box", MainFormTable(), fields(typo)},
         "form Farspan: the rule of Number of Farspans: no text box txtNumberOfGatez on the form"},
        {{"a range caption on a text box", MainFormTable(), fields(rangeOnABox)},
         "form Farspan: the rule of Number of Farspans: txtDamageToDestroy is a text box, not a label"},
        {{"a label as the box", MainFormTable(), fields(boxIsALabel)},
         "form Farspan: the rule of Number of Farspans: Label2 is a label, not a text box"},
        {{"the main form's rules on the mineral costs", MineralsFormTable(), fields(MainFormFields())},
         "form frmEditMinerals: the rule of Number of Farspans: no text box txtNumberOfGates on the form"},
        {{"the mineral costs' rules on the main form", MainFormTable(), fields(MineralFields())},
         "form Farspan: the rule of Neutronium: no text box txtNeutronium on the form"},
        {{"a misspelt toggle", TogglesFormTable(), toggles(toggleTypo)},
         "form Toggles: the toggles table: no check box chkCloacked on the form"},
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        // Built outside Refusal, so an error thrown while constructing the form fails the test and
        // is not compared with the expected text.
        const Form form = Build(c.input.form);
        EXPECT_EQ(Refusal([&] { c.input.resolve(form); }), c.expected) << c.input.what;
    }
}
