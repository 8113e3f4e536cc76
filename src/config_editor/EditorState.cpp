// The shared state's helpers and the handlers every numeric box shares.
#include "config_editor/EditorState.h"

#include <cstring>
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
    AcceptField(field, box.Text, state.working.values);
    // The box shows what is saved: "2.5" in a whole-number field becomes 2.
    if (!KeptAsTyped(field, box.Text, state.working.values)) {
        box.Text = FieldText(field, state.working.values);
        KeepSelectionInText(box);
    }
    if (accepted) accepted();
    return true;
}

// a to z only, as the turn processor's GamePath: the bytes of a name in
// another language stay as typed whatever the terminal's locale.
std::string UpperCase(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace

std::string GamePathOf(const std::string& text) {
    const std::string p = UpperCase(text);
    // An empty field keeps the current directory rather than the root of the drive.
    return p.empty() || p.back() == '\\' ? p : p + "\\";
}

FarspanConfig TypedValues(const WorkingConfig& working) {
    FarspanConfig typed = working.values;
    for (const auto fields : {MainFormFields(), MineralFields()}) {
        for (const NumericField& field : fields) {
            const auto text = working.texts.find(field.bound.item);
            if (text != working.texts.end()) StoreUnchecked(field, text->second, typed);
        }
    }
    return typed;
}

bool operator==(const WorkingConfig& a, const WorkingConfig& b) {
    const FarspanConfig typedA = TypedValues(a);
    const FarspanConfig typedB = TypedValues(b);
    return std::memcmp(&a.values, &b.values, sizeof a.values) == 0 &&
           std::memcmp(&typedA, &typedB, sizeof typedA) == 0 && a.gamePath == b.gamePath &&
           GamePathOf(a.pathText) == GamePathOf(b.pathText);
}

// Pairs each rule with its text box and its range label, looked up by name in the form; the result
// keeps the order of the rules.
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
    box.Text.Bind(state.working.texts[field.bound.item]);
    box.KeyPress = [&state, &box, &field, accepted](int key) {
        if (key == Key::Enter) Accept(state, box, field, accepted);
        if (key == Key::Escape) {
            box.Text = FieldText(field, state.working.values);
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
    // The generator sits behind a shared pointer so that copies of the returned function continue
    // one sequence instead of each repeating it. It is seeded at the first call, not here, so the
    // seed depends on when the first number is drawn.
    auto generator = std::make_shared<std::optional<std::mt19937>>();
    return [generator]() -> float {
        if (!*generator) generator->emplace(static_cast<std::mt19937::result_type>(SecondsSinceMidnight()));
        // 24 random bits make a single in [0, 1) that can never round up to 1.
        return static_cast<float>((**generator)() >> 8) / 16777216.0f;
    };
}
