// The mineral costs form's handlers.
#include "config_editor/MineralsForm.h"

#include "config_editor/FormTables.h"
#include "core/NumberText.h"

namespace {

constexpr const char* kWarnings[] = {"lblErr1", "lblErr2", "lblErr3"};

}  // namespace

MineralsForm::MineralsForm(EditorState& state)
    : state_(state),
      form_(MineralsFormTable().form, MineralsFormTable().controls, MineralsFormTable().tabOrder) {
    for (const NumericField& field : MineralFields()) {
        std::function<void()> accepted;
        if (field.bound.cargo) accepted = [this] { UpdateCargoTotal(); };
        WireNumericBox(state_, form_[field.box], field, accepted);
        form_[field.range].Caption = RangeCaption(field.bound, " - ");
    }
    form_["lblErr3"].Caption = "Freighter (" + NumberTextBare(kCargoLimit) + ")";
    form_.Paint = [this] { UpdateCargoTotal(); };
    Control& ok = form_["btnOK"];
    ok.Click = [this] { Ok(); };
    form_.CloseButton = &ok;
}

void MineralsForm::Show() {
    state_.app.ShowModal(form_);
}

void MineralsForm::ShowConfig(const FarspanConfig& config) {
    for (const NumericField& field : MineralFields()) form_[field.box].Text = FieldText(field, config);
}

void MineralsForm::TakeConfig(FarspanConfig& config) const {
    for (const NumericField& field : MineralFields()) StoreUnchecked(field, form_[field.box].Text, config);
}

void MineralsForm::PlaceBeside(const Form& main) {
    form_.Top = main.Top + MineralsFormTable().form.top - kMainTopAt80;
    form_.Left = main.Left + MineralsFormTable().form.left - kMainLeftAt80;
}

void MineralsForm::ShowCargoWarnings(bool visible) {
    for (const char* name : kWarnings) form_[name].Visible = visible;
}

void MineralsForm::UpdateCargoTotal() {
    const int total = CargoTotal(state_.working);
    form_["lblTotal"].Caption = NumberTextBare(total);
    ShowCargoWarnings(total > kCargoLimit);
}

void MineralsForm::Ok() {
    // Every whole text is checked before anything is taken: a cost the turn
    // processor would refuse is not saved.
    for (const NumericField& field : MineralFields()) {
        Control& box = form_[field.box];
        if (!ValueInRange(field, box.Text)) {
            state_.app.MessageBox(field.message, "Value Out Of Range", MessageButtons::Ok);
            state_.app.SetFocus(box);
            return;
        }
    }
    TakeConfig(state_.working);
    const int total = CargoTotal(state_.working);
    form_["lblTotal"].Caption = NumberTextBare(total);
    if (total <= kCargoLimit) {
        state_.app.Hide(form_);
        return;
    }
    state_.app.MessageBox("Minerals won't fit on Super Transport", "Too Many Minerals", MessageButtons::Ok);
    ShowCargoWarnings(true);
}
