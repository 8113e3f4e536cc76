// The forms toolkit's running side: loading and showing forms (modeless or
// modal), message boxes, focus, and the dispatch of key and mouse events to
// the handlers, one event at a time. Every focus change goes through one
// function: it asks the control being left whether it may go (Validate, told
// where the focus is going), and a refusal cancels the move and the click
// that caused it; LostFocus follows a move that happened. A handler ends the
// program through End, a flag every event loop checks; Ctrl+C and a terminal
// that went away end it at once from any depth: nothing after the box or
// handler that was waiting runs.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ExitStatus.h"
#include "tui/Form.h"
#include "tui/MessageBox.h"
#include "tui/Screen.h"

class Application {
  public:
    // A screen smaller than this shows a one-line notice instead of the forms.
    explicit Application(Screen& screen, int minimumWidth = 80, int minimumHeight = 24);

    // Exit statuses of the ends the user did not choose through a form.
    static constexpr int kHangupStatus = kStatusHangup;          // the terminal went away
    static constexpr int kInterruptStatus = kStatusInterrupted;  // Ctrl+C

    // Waits for a screen of the minimum size, loads the start form, shows it
    // when its Load did not, and dispatches events until End.
    int Execute(Form& start);
    // Ends the program with status once the handler that asked returns: every
    // event loop stops, a message box shown from then on answers None at
    // once, and a later End keeps the first status. A handler that goes on
    // after End checks Ending.
    void End(int status);
    bool Ending() const { return ending_.has_value(); }

    int ScreenWidth() const { return screen_.Width(); }
    int ScreenHeight() const { return screen_.Height(); }

    // Runs the form's Load handler, once.
    void Load(Form& form);
    void Show(Form& form);
    // Returns when the form is hidden; the forms below take no input meanwhile.
    void ShowModal(Form& form);
    void Hide(Form& form);

    // Centred on the form on top (on the screen when none is shown). A Yes/No
    // box starts on No, and Esc answers No.
    MessageResult MessageBox(const std::string& text, const std::string& title, MessageButtons buttons);

    // The one focus function: moves the focus of target's form to target,
    // once the control losing it allowed the move (check false: a move of the
    // program's own that asks nothing, as at start-up). False when target
    // cannot take the focus or the move was refused (the focus then stays).
    bool SetFocus(Control& target, bool check = true);

    // Runs on F1 anywhere, and on "?" outside a text box.
    std::function<void()> Help;

  private:
    void EventLoop(const std::function<bool()>& done);
    void Redraw();
    void Dispatch(const InputEvent& event);
    bool TooSmall() const;
    void HandleFormKey(Form& form, int key);
    void HandleFormClick(Form& form, int row, int column);
    void MoveFocus(Form& form, int step);
    bool MoveFocusTo(Control& target, bool pressing, bool check = true);
    void Resized();
    Rect BoxArea() const;
    void CloseForm(Form& form);
    void Press(Control& button);
    void Toggle(Control& box);
    void Give(Control& target);
    void RepaintAll();
    void PlaceCursor();

    Screen& screen_;
    int minimumWidth_;
    int minimumHeight_;
    std::vector<Form*> shown_;             // bottom to top; the top one takes input
    std::vector<MessageBoxState*> boxes_;  // above every form
    std::optional<int> ending_;            // End's status
};
