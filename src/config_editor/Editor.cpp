// Putting the editor together.
#include "config_editor/Editor.h"

// Members are built in the order the class declares them: state_ before the forms that take it,
// main_ last because it takes the other two.
Editor::Editor(Application& app, EditorEnvironment environment)
    : state_{app, std::move(environment), {}, "Nothing saved"},
      toggles_(state_),
      minerals_(state_),
      main_(state_, toggles_, minerals_) {}

int Editor::Execute() {
    return state_.app.Execute(main_.form());
}

EditorResult EditConfiguration(Screen& screen, EditorEnvironment environment) {
    Application app(screen);
    Editor editor(app, std::move(environment));
    // Run first, as the outcome is only final afterwards.
    const int status = editor.Execute();
    return {status, editor.Outcome()};
}
