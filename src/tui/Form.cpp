// Building a form from its control table, with every name of the table
// resolved; geometry of controls on the screen.
#include "tui/Form.h"

#include <algorithm>

namespace {

// The word for a kind in the error texts below; the return after the switch serves a value outside
// the enumeration.
const char* KindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Frame:
            return "frame";
        case ControlKind::Label:
            return "label";
        case ControlKind::TextBox:
            return "text box";
        case ControlKind::CheckBox:
            return "check box";
        case ControlKind::Button:
            return "button";
    }
    return "control";
}

// Never returns, so the callers can use a pointer right after the check that refuses nullptr. The
// form's name starts the text.
[[noreturn]] void Refuse(const std::string& form, const std::string& what) {
    throw FormTableError("form " + form + ": " + what);
}

// Goes by kind alone, unlike Control::TakesFocus: a control that starts hidden may stand in the
// tab order.
bool FocusKind(ControlKind kind) {
    return kind == ControlKind::TextBox || kind == ControlKind::CheckBox || kind == ControlKind::Button;
}

}  // namespace

// Controls come first, because the tab order is resolved by looking names up among those already
// added. A throw at any point means that no form exists, and the controls built so far are freed
// with it.
Form::Form(const FormSpec& design, std::span<const ControlSpec> controls,
           std::span<const char* const> tabOrder)
    : Name(design.name),
      Caption(design.caption),
      Top(design.top),
      Left(design.left),
      Height(design.height),
      Width(design.width) {
    for (const ControlSpec& s : controls) {
        if (Find(s.name) != nullptr) Refuse(Name, "two controls are named " + std::string(s.name));
        auto c = std::make_unique<Control>();
        c->Name = s.name;
        c->Kind = s.kind;
        c->Owner = this;
        // Only a frame listed above holds controls: it is drawn before them.
        if (s.container != nullptr && *s.container != '\0') {
            // The new control is not in controls_ yet, so neither itself nor a later frame can be
            // found here. Chains of containers therefore run only up the table and end at the
            // form, which the recursion in InsideRow and InsideColumn needs in order to stop.
            c->Container = Find(s.container);
            if (c->Container == nullptr || c->Container->Kind != ControlKind::Frame)
                Refuse(Name,
                       "the container of " + c->Name + ": no frame " + s.container + " listed above it");
        }
        c->Row = s.row;
        c->Column = s.column;
        c->Height = s.height;
        c->Width = s.width;
        c->Alignment = s.alignment;
        if (s.kind == ControlKind::TextBox)
            c->Text = s.caption;
        else
            c->Caption = s.caption;
        c->Visible = s.visible;
        c->Value = s.value;
        // The vector owns the controls through pointers, so the Control addresses kept in
        // Container, tabOrder_ and focus_ stay valid when it grows.
        controls_.push_back(std::move(c));
    }
    for (const char* name : tabOrder) {
        Control* c = Find(name);
        if (c == nullptr) Refuse(Name, "the tab order: no control " + std::string(name) + " on the form");
        if (!FocusKind(c->Kind))
            Refuse(Name,
                   "the tab order: " + c->Name + " is a " + KindName(c->Kind) + ", which takes no focus");
        if (std::find(tabOrder_.begin(), tabOrder_.end(), c) != tabOrder_.end())
            Refuse(Name, "the tab order: " + c->Name + " comes twice");
        tabOrder_.push_back(c);
    }
    // With an empty tab order focus_ stays nullptr.
    if (!tabOrder_.empty()) focus_ = tabOrder_.front();
}

// Compares names exactly, case included; the form keeps ownership of what it returns.
Control* Form::Find(std::string_view name) const {
    for (const auto& c : controls_) {
        if (c->Name == name) return c.get();
    }
    return nullptr;
}

// A missing name and a wrong kind give different texts, such as "form F: table: no button Go on
// the form" and "form F: table: Go is a label, not a button".
Control& Form::Resolve(std::string_view name, ControlKind kind, std::string_view usedBy) const {
    Control* c = Find(name);
    const std::string where(usedBy);
    if (c == nullptr)
        Refuse(Name, where + ": no " + KindName(kind) + " " + std::string(name) + " on the form");
    if (c->Kind != kind)
        Refuse(Name, where + ": " + c->Name + " is a " + KindName(c->Kind) + ", not a " + KindName(kind));
    return *c;
}

Control& Form::operator[](std::string_view name) const {
    Control* c = Find(name);
    if (c == nullptr) throw FormTableError("form " + Name + " has no control " + std::string(name));
    return *c;
}

// Works with ScreenRow by turns, one frame further out at each step; the 1 skips the border. With
// Top 2, a frame at Row 3 and a control at Row 1 in it, the form's inside starts at 3, the frame
// stands at 6, its inside starts at 7 and the control is at 8.
int Form::InsideRow(const Control* container) const {
    return container == nullptr ? Top + 1 : ScreenRow(*container) + 1;
}

int Form::InsideColumn(const Control* container) const {
    return container == nullptr ? Left + 1 : ScreenColumn(*container) + 1;
}

int Form::ScreenRow(const Control& c) const {
    return InsideRow(c.Container) + c.Row;
}

int Form::ScreenColumn(const Control& c) const {
    return InsideColumn(c.Container) + c.Column;
}
