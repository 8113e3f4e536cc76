// The Toggles form: four check boxes, each bound to its toggle in
// WorkingConfig, so that a click changes it at once; OK (or Ctrl+W) hides the form. Each showing starts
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
    // The toggles of config, each 0 or 1 (any value but 0 checked), into
    // the working configuration and so onto the check boxes.
    void ShowConfig(const FarspanConfig& config);
    // Kept at its place of the design, counted from the main form's corner.
    void PlaceBeside(const Form& main);

  private:
    EditorState& state_;
    Form form_;
    std::vector<ToggleBox> toggles_;  // resolved when the form is built
};
