#include "tui/Application.h"

#include <algorithm>

#include "tui/Draw.h"
#include "tui/MessageBox.h"
#include "tui/TextEditing.h"

namespace {

// The far edges are exclusive: a control at column 10 with width 5 covers columns 10 to 14.
bool Inside(const Form& form, const Control& c, int row, int column) {
    const int top = form.ScreenRow(c);
    const int left = form.ScreenColumn(c);
    return row >= top && row < top + c.Height && column >= left && column < left + c.Width;
}

// Keys a text box reports through KeyPress: the ASCII ones, as typed.
bool IsAsciiKey(int key) {
    return key >= 0 && key < 128;
}

// Decides whether "?" is text to be typed or a call for help.
bool InTextBox(const Form& form) {
    return form.Focus() != nullptr && form.Focus()->Kind == ControlKind::TextBox;
}

// Ctrl+C or a terminal that went away, thrown from the event that brought it
// and caught by Execute alone.
struct Interrupted {
    int status;
};

}  // namespace

Application::Application(Screen& screen, int minimumWidth, int minimumHeight)
    : screen_(screen), minimumWidth_(minimumWidth), minimumHeight_(minimumHeight) {}

int Application::Execute(Form& start) {
    try {
        // The start form places itself from the screen's width when it loads,
        // so it loads only once the screen is large enough.
        EventLoop([this] { return !TooSmall(); });
        Load(start);
        if (!Ending() && !start.Visible()) Show(start);
        EventLoop([] { return false; });
    } catch (const Interrupted& interrupted) {
        return interrupted.status;
    }
    return *ending_;
}

void Application::End(int status) {
    if (!ending_) ending_ = status;
}

void Application::Load(Form& form) {
    if (form.loaded_) return;
    // Set before the handler runs, so that a Load handler that shows its own form does not start
    // Load a second time.
    form.loaded_ = true;
    if (form.Load) form.Load();
}

void Application::Show(Form& form) {
    Load(form);
    // A form already shown is taken out first, so it moves to the top and is never listed twice.
    std::erase(shown_, &form);
    shown_.push_back(&form);
    form.visible_ = true;
    form.needsPaint_ = true;
    // Each showing starts where the form's focus order starts.
    const auto first = std::find_if(form.tabOrder_.begin(), form.tabOrder_.end(),
                                    [](const Control* c) { return c->TakesFocus(); });
    // The form's earlier focus is dropped without Validate or LostFocus; a form in which nothing
    // takes the focus is left with none.
    form.focus_ = first == form.tabOrder_.end() ? nullptr : *first;
    if (form.focus_ != nullptr) Give(*form.focus_);
}

void Application::ShowModal(Form& form) {
    Show(form);
    EventLoop([&form] { return !form.Visible(); });
}

// The form stays loaded, so showing it again does not run Load; CloseForm is what resets that.
// Clearing the visible flag is also what ends ShowModal's loop.
void Application::Hide(Form& form) {
    form.visible_ = false;
    std::erase(shown_, &form);
    RepaintAll();
}

MessageResult Application::MessageBox(const std::string& text, const std::string& title,
                                      MessageButtons buttons) {
    MessageBoxState box(text, title, buttons);
    boxes_.push_back(&box);
    // The list holds a pointer to a local box, so the entry must go on every way out, including
    // when End throws through the loop. Declared after the box, this guard is destroyed before it.
    struct Pop {
        std::vector<MessageBoxState*>& boxes;
        ~Pop() { boxes.pop_back(); }
    } pop{boxes_};
    EventLoop([&box] { return box.Done(); });
    RepaintAll();
    return box.Result();
}

bool Application::SetFocus(Control& target, bool check) {
    return MoveFocusTo(target, false, check);
}

bool Application::MoveFocusTo(Control& target, bool pressing, bool check) {
    if (!target.TakesFocus() || target.Owner == nullptr) return false;
    Control* leaving = target.Owner->focus_;
    // Focus that is already there counts as success, with no handler called and the selection
    // unchanged.
    if (leaving == &target) return true;
    // A press of a control that skips checking (Cancel) asks nothing.
    if (pressing && target.SkipsChecking) check = false;
    if (check && leaving != nullptr && leaving->Validate && !leaving->Validate(FocusMove{&target, pressing}))
        return false;
    // The focus moves before LostFocus runs, so that handler already sees the new control focused,
    // while Validate above still saw the old one.
    Give(target);
    if (leaving != nullptr && leaving->LostFocus) leaving->LostFocus();
    return true;
}

void Application::Give(Control& target) {
    target.Owner->focus_ = &target;
    if (target.Kind == ControlKind::TextBox) {
        SelectAll(target);
        target.scroll = 0;
    }
}

void Application::EventLoop(const std::function<bool()>& done) {
    while (!Ending() && !done()) {
        Redraw();
        Dispatch(screen_.NextEvent());
    }
}

void Application::Resized() {
    // Forms place themselves again for the new size, bottom one first, and
    // then everything is drawn anew.
    for (Form* f : std::vector<Form*>(shown_)) {
        if (f->Resize) f->Resize();
    }
    RepaintAll();
}

Rect Application::BoxArea() const {
    if (shown_.empty()) return {0, 0, screen_.Height(), screen_.Width()};
    const Form& top = *shown_.back();
    return {top.Top, top.Left, top.Height, top.Width};
}

bool Application::TooSmall() const {
    return screen_.Width() < minimumWidth_ || screen_.Height() < minimumHeight_;
}

// Only asks for the Paint handlers to run at the next Redraw; the cells are drawn anew each time
// regardless.
void Application::RepaintAll() {
    for (Form* f : shown_) f->needsPaint_ = true;
}

void Application::Redraw() {
    screen_.Clear();
    if (TooSmall()) {
        // Wrapped at blanks: a narrow terminal shows the whole notice.
        const std::string notice = "Please make the terminal at least " + std::to_string(minimumWidth_) +
                                   " columns by " + std::to_string(minimumHeight_) + " rows.";
        int row = 0;
        for (const std::string& line : WrapText(notice, screen_.Width()))
            PutText(screen_, row++, 0, line, Style::Normal, screen_.Width());
        // Keys wait for the form, but Ctrl+C quits at any size.
        PutText(screen_, row, 0, "Ctrl+C quits.", Style::Normal, screen_.Width());
        screen_.SetCursor(-1, -1);
        screen_.Present();
        return;
    }
    // A Paint handler may change captions, so all of them run before drawing.
    for (Form* f : std::vector<Form*>(shown_)) {
        if (!f->needsPaint_) continue;
        f->needsPaint_ = false;
        if (f->Paint) f->Paint();
    }
    for (const Form* f : shown_) {
        if (f->focus_ != nullptr && f->focus_->Kind == ControlKind::TextBox) KeepCaretInView(*f->focus_);
    }
    for (const Form* f : shown_) DrawForm(screen_, *f);
    for (const Form* f : shown_) {
        if (!f->Footer.empty())
            PutText(screen_, f->Top + f->Height, f->Left, f->Footer, Style::Normal,
                    screen_.Width() - f->Left);
    }
    for (const MessageBoxState* box : boxes_) box->Draw(screen_, BoxArea());
    PlaceCursor();
    screen_.Present();
}

void Application::PlaceCursor() {
    Control* c = shown_.empty() ? nullptr : shown_.back()->focus_;
    if (!boxes_.empty() || c == nullptr || c->Kind != ControlKind::TextBox) {
        screen_.SetCursor(-1, -1);
        return;
    }
    const Form& form = *c->Owner;
    // A full box keeps the cursor on its last cell.
    const int cell = std::min(Caret(*c) - c->scroll, std::max(c->Width - 1, 0));
    screen_.SetCursor(form.ScreenRow(*c), form.ScreenColumn(*c) + cell);
}

void Application::Dispatch(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::Hangup:
            throw Interrupted{kHangupStatus};
        case InputEvent::Kind::Resize:
            Resized();
            return;
        case InputEvent::Kind::Key:
            if (event.key == Key::CtrlC) throw Interrupted{kInterruptStatus};
            break;
        case InputEvent::Kind::Click:
            break;
    }
    if (TooSmall()) return;
    if (!boxes_.empty()) {
        MessageBoxState& box = *boxes_.back();
        if (event.kind == InputEvent::Kind::Key) box.HandleKey(event.key);
        if (event.kind == InputEvent::Kind::Click)
            box.HandleClick(screen_, BoxArea(), event.row, event.column);
        return;
    }
    if (shown_.empty()) return;
    Form& form = *shown_.back();
    if (event.kind == InputEvent::Kind::Key && Help &&
        (event.key == Key::F1 || (event.key == '?' && !InTextBox(form)))) {
        Help();
        return;
    }
    if (event.kind == InputEvent::Kind::Key) HandleFormKey(form, event.key);
    if (event.kind == InputEvent::Kind::Click) HandleFormClick(form, event.row, event.column);
}

void Application::HandleFormKey(Form& form, int key) {
    switch (key) {
        case Key::CtrlW:
            CloseForm(form);
            return;
        case Key::Tab:
            MoveFocus(form, 1);
            return;
        case Key::BackTab:
            MoveFocus(form, -1);
            return;
        default:
            break;
    }
    Control* c = form.focus_;
    if (c == nullptr) return;
    switch (c->Kind) {
        case ControlKind::TextBox:
            if (IsAsciiKey(key) && c->KeyPress) {
                c->KeyPress(key);
                // The handler may have moved the focus or closed the form.
                if (form.focus_ != c || !form.visible_) return;
            }
            if (key != Key::Enter && key != Key::Escape) EditText(*c, key);
            return;
        case ControlKind::Button:
            if (key == Key::Enter || key == Key::Space) Press(*c);
            return;
        case ControlKind::CheckBox:
            if (key == Key::Space) Toggle(*c);
            return;
        default:
            return;
    }
}

void Application::HandleFormClick(Form& form, int row, int column) {
    Control* hit = nullptr;
    for (const auto& c : form.controls_) {
        // Where controls overlap, the last one in the list wins; one that cannot take the focus is
        // passed over.
        if (c->TakesFocus() && Inside(form, *c, row, column)) hit = c.get();
    }
    if (hit == nullptr) return;
    // Remembered before the move, since afterwards the control has the focus either way.
    const bool hadFocus = form.focus_ == hit;
    // A click on a button or check box moves the focus there to press it.
    if (!hadFocus && !MoveFocusTo(*hit, hit->Kind != ControlKind::TextBox)) return;
    switch (hit->Kind) {
        case ControlKind::Button:
            Press(*hit);
            return;
        case ControlKind::CheckBox:
            Toggle(*hit);
            return;
        case ControlKind::TextBox:
            // A first click selects the whole text as any focus does; a click
            // into the focused box puts the caret there.
            if (hadFocus) PlaceCaret(*hit, hit->scroll + column - form.ScreenColumn(*hit));
            return;
        default:
            return;
    }
}

void Application::MoveFocus(Form& form, int step) {
    const auto& order = form.tabOrder_;
    if (order.empty()) return;
    const auto n = static_cast<int>(order.size());
    const auto at = std::find(order.begin(), order.end(), form.focus_);
    // When the focus is not in the order, forward starts before the first entry and backward wraps
    // from it to the last.
    int i = at == order.end() ? (step > 0 ? -1 : 0) : static_cast<int>(at - order.begin());
    for (int tries = 0; tries < n; ++tries) {
        // Adding n keeps the index from going negative: with three controls, stepping back from 0
        // gives -1, then 2.
        i = ((i + step) % n + n) % n;
        if (order[static_cast<size_t>(i)]->TakesFocus()) {
            // The search ends here even if the move is refused; no further control is tried.
            SetFocus(*order[static_cast<size_t>(i)]);
            return;
        }
    }
}

void Application::CloseForm(Form& form) {
    // Closing a form leaves it without asking the focused control.
    if (form.CloseButton != nullptr) {
        if (form.CloseButton->Click) form.CloseButton->Click();
        return;
    }
    if (form.QueryUnload && !form.QueryUnload()) return;
    if (form.Unload) form.Unload();
    // An Unload that ended the program leaves the form as it stands.
    if (Ending()) return;
    Hide(form);
    form.loaded_ = false;
}

void Application::Press(Control& button) {
    // A refused move also cancels the click; a button that already has the focus asks nothing.
    if (button.Owner->focus_ != &button && !MoveFocusTo(button, true)) return;
    if (button.Click) button.Click();
}

void Application::Toggle(Control& box) {
    // The value changes before Click runs, so the handler reads the new state; any nonzero value
    // turns to 0.
    box.Value = box.Value != 0 ? 0 : 1;
    if (box.Click) box.Click();
}
