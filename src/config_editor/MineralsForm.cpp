// The mineral costs form's handlers.
#include "config_editor/MineralsForm.h"

#include "config_editor/FormTables.h"
#include "core/NumberText.h"

namespace {

// Connects the mineral cost boxes to the working configuration. The constructor looks up the
// controls and installs the handlers; Paint and an accepted edit of a cargo field recompute the
// total. That total comes from state_.working.values, not from the texts in the boxes. Ok goes the
// other way: it checks the texts, stores them, then judges the cargo.
constexpr const char* kWarnings[] = {"lblErr1", "lblErr2", "lblErr3"};

}  // namespace

// form_ must be declared before fields_ and total_, since both are resolved from it. The handlers
// capture this, so the object has to stay where it was built.
MineralsForm::MineralsForm(EditorState& state)
    : state_(state),
      form_(MineralsFormTable().form, MineralsFormTable().controls, MineralsFormTable().tabOrder),
      fields_(ResolveFields(form_, MineralFields())),
      total_(form_.Resolve("lblTotal", ControlKind::Label, "the cargo total")) {
    // The order of kWarnings counts: back() below is lblErr3, the label given the limit.
    for (const char* name : kWarnings)
        warnings_.push_back(&form_.Resolve(name, ControlKind::Label, "the cargo warning"));
    for (const NumericBox& field : fields_) {
        std::function<void()> accepted;
        // Other fields pass an empty function, as their cost cannot alter the total.
        if (field.rule.bound.cargo) accepted = [this] { UpdateCargoTotal(); };
        WireNumericBox(state_, field, accepted);
        field.range.Caption = RangeCaption(field.rule.bound, " - ");
    }
    // The warning's last line names the cargo limit.
    warnings_.back()->Caption = "Freighter (" + NumberTextBare(kCargoLimit) + ")";
    form_.Paint = [this] { UpdateCargoTotal(); };
    Control& ok = form_.Resolve("btnOK", ControlKind::Button, "the mineral costs form's OK");
    ok.Click = [this] { Ok(); };
    form_.CloseButton = &ok;
}

void MineralsForm::Show() {
    state_.app.ShowModal(form_);
}

void MineralsForm::ShowConfig(const FarspanConfig& config) {
    for (const NumericBox& field : fields_) field.box.Text = FieldText(field.rule, config);
}

void MineralsForm::PlaceBeside(const Form& main) {
    // Only the distance between the two design positions counts: a main form moved 30 down takes
    // this one 30 down.
    form_.Top = main.Top + MineralsFormTable().form.top - kMainTopAt80;
    form_.Left = main.Left + MineralsFormTable().form.left - kMainLeftAt80;
}

void MineralsForm::ShowCargoWarnings(bool visible) {
    for (Control* warning : warnings_) warning->Visible = visible;
}

void MineralsForm::UpdateCargoTotal() {
    const int total = CargoTotal(state_.working.values);
    total_.Caption = NumberTextBare(total);
    ShowCargoWarnings(total > kCargoLimit);
}

void MineralsForm::Ok() {
    // Every whole text is checked before anything is taken: a cost the turn
    // processor would refuse is not saved.
    for (const NumericBox& field : fields_) {
        if (const auto refused = RefusalOf(field.rule, field.box.Text)) {
            state_.app.MessageBox(refused->text, refused->title, MessageButtons::Ok);
            state_.app.SetFocus(field.box);
            return;
        }
    }
    // StoreUnchecked relies on the loop above, so one refused text leaves every stored cost as it
    // was.
    for (const NumericBox& field : fields_) StoreUnchecked(field.rule, field.box.Text, state_.working.values);
    const int total = CargoTotal(state_.working.values);
    total_.Caption = NumberTextBare(total);
    // Exactly the limit still fits: four cargo costs of 650 make 2600 and close the form, while
    // 2601 keeps it open with the costs already stored.
    if (total <= kCargoLimit) {
        state_.app.Hide(form_);
        return;
    }
    state_.app.MessageBox("Minerals won't fit on Super Transport", "Too Many Minerals", MessageButtons::Ok);
    ShowCargoWarnings(true);
}
