// The Toggles form: four check boxes, each click changes its toggle in
// WorkingConfig at once; OK (or Ctrl+W) hides the form. Each showing starts
// on chkCloaked.
#pragma once
#include <vector>

#include "config_editor/EditorState.h"

class TogglesForm {
  public:
    explicit TogglesForm(EditorState& state);
    TogglesForm(const TogglesForm&) = delete;
    TogglesForm& operator=(const TogglesForm&) = delete;

    Form& form() { return form_; }
    // Shown modally; returns when its OK hid it.
    void Show();
    // The check boxes show the toggles of config (any non-zero value checked).
    void ShowConfig(const FarspanConfig& config);
    void TakeConfig(FarspanConfig& config) const;
    // Kept at its place of the design, counted from the main form's corner.
    void PlaceBeside(const Form& main);

  private:
    EditorState& state_;
    Form form_;
    std::vector<ToggleBox> toggles_;  // resolved when the form is built
};
