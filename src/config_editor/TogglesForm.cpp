// The Toggles form's handlers.
#include "config_editor/TogglesForm.h"

#include "config_editor/FormTables.h"

// Links the check boxes to the working configuration by binding each Value to its field, so OK has
// nothing to store and only hides the form. The boxes are resolved from form_, which must
// therefore be declared before toggles_.
TogglesForm::TogglesForm(EditorState& state)
    : state_(state),
      form_(TogglesFormTable().form, TogglesFormTable().controls, TogglesFormTable().tabOrder),
      toggles_(ResolveToggles(form_, ToggleFields())) {
    // Each box shows and sets its toggle of the working configuration.
    for (const ToggleBox& t : toggles_) t.box.Value.Bind(state_.working.values.*t.toggle.field);
    Control& ok = form_.Resolve("btnOK", ControlKind::Button, "the Toggles form's OK");
    ok.Click = [this] { state_.app.Hide(form_); };
    form_.CloseButton = &ok;
}

void TogglesForm::Show() {
    state_.app.ShowModal(form_);
}

void TogglesForm::ShowConfig(const FarspanConfig& config) {
    // Value is bound, so this assignment also overwrites the working configuration's toggle.
    for (const ToggleBox& t : toggles_) t.box.Value = config.*t.toggle.field;
}

void TogglesForm::PlaceBeside(const Form& main) {
    form_.Top = main.Top + TogglesFormTable().form.top - kMainTopAt80;
    form_.Left = main.Left + TogglesFormTable().form.left - kMainLeftAt80;
}
