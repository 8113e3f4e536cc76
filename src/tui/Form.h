// Forms and their controls, built from tables that read like a form
// designer's control list: name, kind, container, row, column, height, width,
// caption. Positions count from the top-left cell inside the container's
// one-cell border. Every name a table uses is resolved when the form is built;
// a name the form does not hold stops the build, never an edit. The model
// holds properties and handlers only; drawing and event dispatch live in
// Application.
#pragma once
#include <functional>
#include <memory>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/Fields.h"

enum class ControlKind { Frame, Label, TextBox, CheckBox, Button };
enum class Align { Left, Right, Centre };

class Form;

struct Control;

// Where the focus is going when a control is asked whether it may be left.
struct FocusMove {
    const Control* to;  // the control that is to get the focus
    bool pressing;      // the move is there to press it (a click on a button or check box)
};

// A text box's text: a string of its own, or the program's string it is
// bound to, which the box then shows and edits in place.
class TextOfBox {
  public:
    TextOfBox() = default;
    // A copy holds the text as a string of its own.
    TextOfBox(const TextOfBox& other) : own_(other.str()) {}
    TextOfBox& operator=(const TextOfBox& other) {
        *text_ = other.str();
        return *this;
    }
    TextOfBox& operator=(std::string text) {
        *text_ = std::move(text);
        return *this;
    }

    // From now on the box shows and edits text, which takes what the box held.
    void Bind(std::string& text) {
        text = *text_;
        text_ = &text;
    }

    const std::string& str() const { return *text_; }
    std::string& str() { return *text_; }
    operator const std::string&() const { return *text_; }

    friend bool operator==(const TextOfBox& text, std::string_view other) { return text.str() == other; }
    friend std::ostream& operator<<(std::ostream& out, const TextOfBox& text) { return out << text.str(); }

  private:
    std::string own_;
    std::string* text_ = &own_;
};

// A check box's value, 0 or 1: a value of its own, or the program's 16-bit
// field it is bound to, which the box then shows (any value but 0 checked)
// and sets to 0 or 1.
class ValueOfBox {
  public:
    ValueOfBox() = default;
    // A copy holds the value as one of its own.
    ValueOfBox(const ValueOfBox& other) : own_(other.Get()) {}
    ValueOfBox& operator=(const ValueOfBox& other) { return *this = other.Get(); }
    ValueOfBox& operator=(int value) {
        const int checked = value != 0 ? 1 : 0;
        if (field_ != nullptr)
            *field_ = checked;
        else
            own_ = checked;
        return *this;
    }

    // From now on the box shows and sets field, which takes what the box held.
    void Bind(Le16& field) {
        field = Get();
        field_ = &field;
    }

    int Get() const { return field_ != nullptr ? (*field_ != 0 ? 1 : 0) : own_; }
    operator int() const { return Get(); }

    friend std::ostream& operator<<(std::ostream& out, const ValueOfBox& value) { return out << value.Get(); }

  private:
    int own_ = 0;
    Le16* field_ = nullptr;
};

struct Control {
    std::string Name;
    ControlKind Kind = ControlKind::Label;
    Form* Owner = nullptr;
    Control* Container = nullptr;  // a frame, or nullptr for the form itself
    int Row = 0;
    int Column = 0;
    int Height = 1;
    int Width = 1;
    Align Alignment = Align::Left;

    std::string Caption;  // frame, label, check box, button
    TextOfBox Text;       // text box
    int SelStart = 0;     // text box: the selection, or the caret when SelLength is 0
    int SelLength = 0;
    ValueOfBox Value;  // check box: 0 or 1
    bool Visible = true;

    std::function<void()> Click;            // button, check box (after Value changed)
    std::function<void(int key)> KeyPress;  // text box: ASCII keys, before the toolkit's editing
    // Asked by the one focus function before the focus leaves this control;
    // false keeps the focus here (the handler tells the user why).
    std::function<bool(const FocusMove& move)> Validate;
    // A button pressed with this set leaves the control it takes the focus
    // from unchecked (Cancel: nothing typed needs to be right to leave).
    bool SkipsChecking = false;
    std::function<void()> LostFocus;  // after the focus has left
    int MaxLength = 0;                // text box: at most this many characters, 0 for any number

    int scroll = 0;  // first character of Text shown (the toolkit keeps it)

    bool TakesFocus() const {
        return Visible &&
               (Kind == ControlKind::TextBox || Kind == ControlKind::CheckBox || Kind == ControlKind::Button);
    }
};

// One row of a control table.
struct ControlSpec {
    const char* name;
    ControlKind kind;
    const char* container;  // nullptr or "" for the form
    int row, column, height, width;
    const char* caption;  // the caption, or a text box's initial text
    Align alignment = Align::Left;
    bool visible = true;
    int value = 0;  // a check box's initial value
};

struct FormSpec {
    const char* name;
    const char* caption;
    int top, left, height, width;  // on the screen, the border included
};

// A form's tables name a control the form does not hold, or one of a kind that
// cannot serve there: a fault of the design, found when the form is built.
struct FormTableError : std::logic_error {
    using std::logic_error::logic_error;
};

class Form {
  public:
    // Each control's name is its own; a container is a frame listed before the
    // controls inside it; the tab order names controls that take the focus,
    // each once. Otherwise FormTableError.
    Form(const FormSpec& design, std::span<const ControlSpec> controls,
         std::span<const char* const> tabOrder);
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    std::string Name;
    std::string Caption;
    int Top = 0;
    int Left = 0;
    int Height = 0;
    int Width = 0;

    std::function<void()> Load;
    std::function<void()> Unload;  // the user closes the form (Ctrl+W) and it has no CloseButton
    // Asked before Unload; false keeps the form open.
    std::function<bool()> QueryUnload;
    std::function<void()> Resize;    // the screen has a new size (for each form shown)
    std::function<void()> Paint;     // each time the form is drawn anew: shown, uncovered, resized
    Control* CloseButton = nullptr;  // Ctrl+W presses this button instead of unloading
    std::string Footer;              // a line shown just below the form's bottom border

    // The control of that name and kind, for the code that builds the form
    // and keeps what it resolves: FormTableError when the form holds none.
    // usedBy, which table or handler names it, begins the error's text.
    Control& Resolve(std::string_view name, ControlKind kind, std::string_view usedBy) const;
    // The control of that name, for reading a form back; FormTableError when
    // there is none.
    Control& operator[](std::string_view name) const;
    Control* Find(std::string_view name) const;

    const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }
    const std::vector<Control*>& TabOrder() const { return tabOrder_; }
    Control* Focus() const { return focus_; }
    bool Visible() const { return visible_; }
    bool Loaded() const { return loaded_; }

    // Screen cell of a control's top-left corner, and of the top-left cell
    // inside a container (the form itself for nullptr).
    int ScreenRow(const Control& c) const;
    int ScreenColumn(const Control& c) const;
    int InsideRow(const Control* container) const;
    int InsideColumn(const Control* container) const;

  private:
    friend class Application;
    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<Control*> tabOrder_;
    Control* focus_ = nullptr;
    bool visible_ = false;
    bool loaded_ = false;
    bool needsPaint_ = false;
};
