// The mineral costs form: each cost 50 to 1500, the four cargo minerals
// together at most 2600. The total and its warning follow WorkingConfig each
// time the form is drawn; OK (or Ctrl+W) closes the form only when every box
// holds a cost in range and the cargo fits.
#include "config_editor/Editor.h"
#include "core/NumberText.h"

namespace {

constexpr const char* kWarnings[] = {"lblErr1", "lblErr2", "lblErr3"};

}  // namespace

void Editor::WireMineralsForm() {
    for (const NumericField& field : MineralFields()) WireNumericField(minerals_, field);
    minerals_.Paint = [this] { UpdateCargoTotal(); };
    Control& ok = minerals_["btnOK"];
    ok.Click = [this] { MineralsOk(); };
    minerals_.CloseButton = &ok;
}

void Editor::ShowCargoWarnings(bool visible) {
    for (const char* name : kWarnings) minerals_[name].Visible = visible;
}

void Editor::UpdateCargoTotal() {
    const int total = CargoTotal(working_);
    minerals_["lblTotal"].Caption = NumberTextBare(total);
    ShowCargoWarnings(total > kCargoLimit);
}

void Editor::MineralsOk() {
    // Every whole text is checked before anything is taken: a cost the turn
    // processor would refuse is not saved.
    for (const NumericField& field : MineralFields()) {
        Control& box = minerals_[field.box];
        if (!ValueInRange(field, box.Text)) {
            app_.MessageBox(field.message, "Value Out Of Range", MessageButtons::Ok);
            app_.SetFocus(box);
            return;
        }
    }
    for (const NumericField& field : MineralFields())
        StoreUnchecked(field, minerals_[field.box].Text, working_);
    const int total = CargoTotal(working_);
    minerals_["lblTotal"].Caption = NumberTextBare(total);
    if (total <= kCargoLimit) {
        app_.Hide(minerals_);
        return;
    }
    app_.MessageBox("Minerals won't fit on Super Transport", "Too Many Minerals", MessageButtons::Ok);
    ShowCargoWarnings(true);
}
