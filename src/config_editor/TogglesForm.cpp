// The Toggles form: every click on a check box changes its toggle at once;
// OK (or Ctrl+W) hides the form.
#include "config_editor/Editor.h"

void Editor::WireTogglesForm() {
    for (const ToggleField& t : ToggleFields()) {
        Control& box = toggles_[t.box];
        box.Click = [this, &box, field = t.field] { working_.*field = box.Value; };
    }
    Control& ok = toggles_["btnOK"];
    ok.Click = [this] { app_.Hide(toggles_); };
    toggles_.CloseButton = &ok;
}
