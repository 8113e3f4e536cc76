// The shared state's helpers and the handlers every numeric box shares.
#include "config_editor/EditorState.h"

#include <memory>
#include <optional>
#include <random>

#include "core/NumberText.h"
#include "platform/System.h"
#include "tui/TextEditing.h"

namespace {

// Accepts the box's value, or tells why not and selects the text for a new try.
bool Accept(EditorState& state, Control& box, const NumericField& field,
            const std::function<void()>& accepted) {
    if (const auto refused = RefusalOf(field, box.Text)) {
        state.app.MessageBox(refused->text, refused->title, MessageButtons::Ok);
        SelectAll(box);
        return false;
    }
    AcceptField(field, box.Text, state.working);
    // The box shows what is saved: "2.5" in a whole-number field becomes 2.
    if (!KeptAsTyped(field, box.Text, state.working)) {
        box.Text = FieldText(field, state.working);
        KeepSelectionInText(box);
    }
    if (accepted) accepted();
    return true;
}

}  // namespace

std::vector<NumericBox> ResolveFields(const Form& form, std::span<const NumericField> fields) {
    std::vector<NumericBox> boxes;
    for (const NumericField& field : fields) {
        const std::string rule = std::string("the rule of ") + field.bound.label;
        boxes.push_back({field, form.Resolve(field.box, ControlKind::TextBox, rule),
                         form.Resolve(field.range, ControlKind::Label, rule)});
    }
    return boxes;
}

std::vector<ToggleBox> ResolveToggles(const Form& form, std::span<const ToggleField> toggles) {
    std::vector<ToggleBox> boxes;
    for (const ToggleField& toggle : toggles)
        boxes.push_back({toggle, form.Resolve(toggle.box, ControlKind::CheckBox, "the toggles table")});
    return boxes;
}

void WireNumericBox(EditorState& state, const NumericBox& numeric, std::function<void()> accepted) {
    Control& box = numeric.box;
    const NumericField& field = numeric.rule;
    // A box holds no more characters than it shows.
    box.MaxLength = box.Width;
    box.KeyPress = [&state, &box, &field, accepted](int key) {
        if (key == Key::Enter) Accept(state, box, field, accepted);
        if (key == Key::Escape) {
            box.Text = FieldText(field, state.working);
            SelectAll(box);
        }
    };
    box.Validate = [&state, &box, &field, accepted](const FocusMove&) {
        return Accept(state, box, field, accepted);
    };
}

std::string FileErrorText(const EditorFileError& error) {
    if (!error.directory.empty()) return FileErrorLine(error);
    return "Error on file " + error.fileName + ".\r\nError text: " + error.system +
           "  ERR:" + NumberText(error.errorNumber);
}

std::string FileErrorLine(const EditorFileError& error) {
    if (!error.directory.empty())
        return "The game directory " + error.directory + " cannot be written: " + error.system +
               " (ERR:" + NumberText(error.errorNumber) + "). Nothing was saved.";
    return "Error on file " + error.fileName + ": " + error.system +
           " (ERR:" + NumberText(error.errorNumber) + ")";
}

std::function<float()> TimeSeededUniform() {
    auto generator = std::make_shared<std::optional<std::mt19937>>();
    return [generator]() -> float {
        if (!*generator) generator->emplace(static_cast<std::mt19937::result_type>(SecondsSinceMidnight()));
        // 24 random bits make a single in [0, 1) that can never round up to 1.
        return static_cast<float>((**generator)() >> 8) / 16777216.0f;
    };
}
