// The Toggles form's handlers.
#include "config_editor/TogglesForm.h"

#include "config_editor/FormTables.h"

TogglesForm::TogglesForm(EditorState& state)
    : state_(state),
      form_(TogglesFormTable().form, TogglesFormTable().controls, TogglesFormTable().tabOrder),
      toggles_(ResolveToggles(form_, ToggleFields())) {
    for (const ToggleBox& t : toggles_) {
        Control& box = t.box;
        box.Click = [this, &box, field = t.toggle.field] { state_.working.values.*field = box.Value; };
    }
    Control& ok = form_.Resolve("btnOK", ControlKind::Button, "the Toggles form's OK");
    ok.Click = [this] { state_.app.Hide(form_); };
    form_.CloseButton = &ok;
}

void TogglesForm::Show() {
    state_.app.ShowModal(form_);
}

void TogglesForm::ShowConfig(const FarspanConfig& config) {
    for (const ToggleBox& t : toggles_) t.box.Value = config.*t.toggle.field != 0 ? 1 : 0;
}

void TogglesForm::TakeConfig(FarspanConfig& config) const {
    for (const ToggleBox& t : toggles_) config.*t.toggle.field = t.box.Value;
}

void TogglesForm::PlaceBeside(const Form& main) {
    form_.Top = main.Top + TogglesFormTable().form.top - kMainTopAt80;
    form_.Left = main.Left + TogglesFormTable().form.left - kMainLeftAt80;
}
