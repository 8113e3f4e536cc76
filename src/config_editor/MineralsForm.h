// The mineral costs form: each cost 50 to 1500, the four cargo minerals
// together at most 2600. The total and its warning follow WorkingConfig each
// time the form is drawn; OK (or Ctrl+W) closes the form only when every box
// holds a cost in range and the cargo fits. Each showing starts on the first
// field.
#pragma once
#include <vector>

#include "config_editor/EditorState.h"

class MineralsForm {
  public:
    explicit MineralsForm(EditorState& state);
    MineralsForm(const MineralsForm&) = delete;
    MineralsForm& operator=(const MineralsForm&) = delete;

    Form& form() { return form_; }
    // Shown modally; returns when its OK hid it.
    void Show();
    // The boxes show the costs of config.
    void ShowConfig(const FarspanConfig& config);
    void PlaceBeside(const Form& main);

  private:
    void UpdateCargoTotal();
    void ShowCargoWarnings(bool visible);
    void Ok();

    EditorState& state_;
    Form form_;
    // The controls the handlers use, resolved when the form is built.
    std::vector<NumericBox> fields_;
    Control& total_;
    std::vector<Control*> warnings_;  // shown while the cargo does not fit
};
