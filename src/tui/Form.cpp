// Building a form from its control table; geometry of controls on the screen.
#include "tui/Form.h"

#include <stdexcept>

Form::Form(const FormSpec& design, std::span<const ControlSpec> controls,
           std::span<const char* const> tabOrder)
    : Name(design.name),
      Caption(design.caption),
      Top(design.top),
      Left(design.left),
      Height(design.height),
      Width(design.width) {
    for (const ControlSpec& s : controls) {
        auto c = std::make_unique<Control>();
        c->Name = s.name;
        c->Kind = s.kind;
        c->Owner = this;
        if (s.container != nullptr && *s.container != '\0') c->Container = &(*this)[s.container];
        c->Row = s.row;
        c->Column = s.column;
        c->Height = s.height;
        c->Width = s.width;
        c->Alignment = s.alignment;
        (s.kind == ControlKind::TextBox ? c->Text : c->Caption) = s.caption;
        c->Visible = s.visible;
        c->Value = s.value;
        controls_.push_back(std::move(c));
    }
    for (const char* name : tabOrder) tabOrder_.push_back(&(*this)[name]);
    if (!tabOrder_.empty()) focus_ = tabOrder_.front();
}

Control* Form::Find(const std::string& name) const {
    for (const auto& c : controls_) {
        if (c->Name == name) return c.get();
    }
    return nullptr;
}

Control& Form::operator[](const std::string& name) const {
    Control* c = Find(name);
    if (c == nullptr) throw std::out_of_range("form " + Name + " has no control " + name);
    return *c;
}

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
