// The forms toolkit's running side: loading and showing forms (modeless or
// modal), message boxes, focus, and the dispatch of key and mouse events to
// the handlers, one event at a time. Every focus change goes through SetFocus,
// where a LostFocus handler that sends the focus elsewhere cancels the move
// (and the click that caused it). The program ends only through End, which
// unwinds every modal loop.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "tui/Form.h"
#include "tui/MessageBox.h"
#include "tui/Screen.h"

// Thrown by Application::End; Run catches it and returns the status.
struct ProgramEnd {
    int status;
};

class Application {
  public:
    // A screen smaller than this shows a one-line notice instead of the forms.
    explicit Application(Screen& screen, int minimumWidth = 80, int minimumHeight = 24);

    // Exit statuses of the ends the user did not choose through a form.
    static constexpr int kHangupStatus = 129;     // the terminal went away
    static constexpr int kInterruptStatus = 130;  // Ctrl+C

    // Waits for a screen of the minimum size, loads the start form, shows it
    // when its Load did not, and dispatches events until End.
    int Run(Form& start);
    [[noreturn]] void End(int status);

    int ScreenWidth() const { return screen_.Width(); }
    int ScreenHeight() const { return screen_.Height(); }

    // Runs the form's Load handler, once.
    void Load(Form& form);
    void Show(Form& form);
    // Returns when the form is hidden; the forms below take no input meanwhile.
    void ShowModal(Form& form);
    void Hide(Form& form);

    MessageResult MessageBox(const std::string& text, const std::string& title, MessageButtons buttons);

    // Moves the focus of target's form to target. False when target cannot
    // take the focus, or when the LostFocus handler of the control losing it
    // sent the focus elsewhere (the focus then is where the handler put it).
    // Called from within a LostFocus handler, it only records where the focus
    // is to go.
    bool SetFocus(Control& target);

  private:
    void EventLoop(const std::function<bool()>& done);
    void Redraw();
    void Dispatch(const InputEvent& event);
    bool TooSmall() const;
    void HandleFormKey(Form& form, int key);
    void HandleFormClick(Form& form, int row, int column);
    void MoveFocus(Form& form, int step);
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
    bool inLostFocus_ = false;
    Control* redirect_ = nullptr;
};
