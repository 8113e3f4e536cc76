// The editor's state and the handlers every numeric field shares.
#include "config_editor/Editor.h"

#include <optional>
#include <random>

#include "config_editor/FormTables.h"
#include "platform/System.h"
#include "tui/TextEditing.h"

Editor::Editor(Application& app, EditorEnvironment environment)
    : app_(app),
      environment_(std::move(environment)),
      main_(MainFormTable().form, MainFormTable().controls, MainFormTable().tabOrder),
      toggles_(TogglesFormTable().form, TogglesFormTable().controls, TogglesFormTable().tabOrder),
      minerals_(MineralsFormTable().form, MineralsFormTable().controls, MineralsFormTable().tabOrder) {
    WireMainForm();
    WireTogglesForm();
    WireMineralsForm();
}

int Editor::Run() {
    return app_.Run(main_);
}

void Editor::WireNumericField(Form& form, const NumericField& field) {
    Control& box = form[field.box];
    box.KeyPress = [this, &form, &field, &box](int key) {
        if (key == Key::Enter) AcceptNumericField(form, field);
        if (key == Key::Escape) {
            box.Text = FieldText(field, working_);
            SelectAll(box);
        }
    };
    box.LostFocus = [this, &form, &field] { AcceptNumericField(form, field); };
}

void Editor::AcceptNumericField(Form& form, const NumericField& field) {
    Control& box = form[field.box];
    if (!AcceptField(field, box.Text, working_)) {
        app_.MessageBox(field.message, "Value Out Of Range", MessageButtons::Ok);
        app_.SetFocus(box);
        return;
    }
    if (field.cargo) UpdateCargoTotal();
}

int RunEditor(Screen& screen, EditorEnvironment environment) {
    Application app(screen);
    Editor editor(app, std::move(environment));
    return editor.Run();
}

std::function<float()> TimeSeededUniform() {
    auto generator = std::make_shared<std::optional<std::mt19937>>();
    return [generator]() -> float {
        if (!*generator) generator->emplace(static_cast<std::mt19937::result_type>(SecondsSinceMidnight()));
        // 24 random bits make a single in [0, 1) that can never round up to 1.
        return static_cast<float>((**generator)() >> 8) / 16777216.0f;
    };
}
