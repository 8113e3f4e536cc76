/*
 * Draws a whole form onto a Screen as single cells, each a character with a style. DrawForm paints
 * the form's border and caption, then passes the visible controls to DrawControl, which asks the
 * form for a control's screen position and picks the drawing for its kind. The helpers end in
 * Screen::Put, and text is counted in characters, not bytes, so one character fills one cell.
 * Nothing here changes the form or keeps state between calls.
 */
#include "tui/Draw.h"

#include <algorithm>

#include "tui/TextEditing.h"
#include "tui/Utf8.h"

// A negative width writes the whole text; otherwise width is only an upper limit. Shorter text is
// not padded, so callers that must overwrite old cells pad it with AlignText first.
void PutText(Screen& screen, int row, int column, const std::string& text, Style style, int width) {
    const std::u32string cells = CharactersOf(text);
    const int n =
        width < 0 ? static_cast<int>(cells.size()) : std::min(width, static_cast<int>(cells.size()));
    for (int i = 0; i < n; ++i) screen.Put(row, column + i, cells[static_cast<size_t>(i)], style);
}

void DrawBox(Screen& screen, int top, int left, int height, int width, Style style) {
    if (height < 2 || width < 2) return;
    const int bottom = top + height - 1;
    const int right = left + width - 1;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            // Later tests override earlier ones: a corner cell is first set to Horizontal, then
            // Vertical, and last to its corner glyph. Inner cells stay blanks, which wipes
            // whatever was there.
            char32_t ch = U' ';
            if (r == top || r == bottom) ch = Glyph::Horizontal;
            if (c == left || c == right) ch = Glyph::Vertical;
            if (r == top && c == left) ch = Glyph::TopLeft;
            if (r == top && c == right) ch = Glyph::TopRight;
            if (r == bottom && c == left) ch = Glyph::BottomLeft;
            if (r == bottom && c == right) ch = Glyph::BottomRight;
            screen.Put(r, c, ch, style);
        }
    }
}

void DrawCentredCaption(Screen& screen, int top, int left, int width, const std::string& caption,
                        Style style) {
    if (caption.empty()) return;
    const std::string text = " " + caption + " ";
    // The two corner cells are left out of the room. With width 20 and caption "Open", the text
    // with its blanks is 6 characters, room is 18, and it starts at left + 1 + 6.
    const int room = width - 2;
    const int n = std::min(room, CharacterCount(text));
    PutText(screen, top, left + 1 + (room - n) / 2, text, style, n);
}

std::string AlignText(const std::string& text, int width, Align alignment) {
    if (width <= 0) return "";
    const int length = CharacterCount(text);
    // ByteOffsetOf turns the character count into a byte position, since substr cuts by bytes.
    if (length >= width) return text.substr(0, ByteOffsetOf(text, width));
    const int spare = width - length;
    int before = 0;
    if (alignment == Align::Right) before = spare;
    // An odd spare cell goes to the right: 4 characters in width 9 leave 5, so 2 blanks before and
    // 3 after.
    if (alignment == Align::Centre) before = spare / 2;
    return std::string(static_cast<size_t>(before), ' ') + text +
           std::string(static_cast<size_t>(spare - before), ' ');
}

namespace {

void DrawTextBox(Screen& screen, const Control& box, int row, int column, bool focused) {
    // The scroll offset counts only while the box has the focus; without it the text shows from
    // its first character.
    const int first = focused ? box.scroll : 0;
    const int selFrom = box.SelStart;
    const int selTo = box.SelStart + box.SelLength;
    const std::u32string text = CharactersOf(box.Text);
    for (int i = 0; i < box.Width; ++i) {
        const int at = first + i;
        const bool inText = at < static_cast<int>(text.size());
        const char32_t ch = inText ? text[static_cast<size_t>(at)] : U' ';
        // The selection is half-open, so SelLength 0 marks nothing. With scroll 5, SelStart 7 and
        // SelLength 3, cells 2 to 4 of the box are highlighted.
        const bool selected = focused && inText && at >= selFrom && at < selTo;
        screen.Put(row, column + i, ch, selected ? Style::Selected : Style::Field);
    }
}

void DrawButton(Screen& screen, const Control& button, int row, int column, bool focused) {
    const Style style = focused ? Style::Focused : Style::Normal;
    // A border needs three rows to leave one for the caption. Lower buttons are drawn as bare text
    // over their full width.
    if (button.Height >= 3) DrawBox(screen, row, column, button.Height, button.Width, style);
    const int inner = button.Height >= 3 ? button.Width - 2 : button.Width;
    const int innerColumn = button.Height >= 3 ? column + 1 : column;
    PutText(screen, row + button.Height / 2, innerColumn, AlignText(button.Caption, inner, Align::Centre),
            style);
}

void DrawControl(Screen& screen, const Form& form, const Control& c) {
    const int row = form.ScreenRow(c);
    const int column = form.ScreenColumn(c);
    const bool focused = form.Focus() == &c;
    switch (c.Kind) {
        case ControlKind::Frame:
            DrawBox(screen, row, column, c.Height, c.Width);
            if (!c.Caption.empty())
                PutText(screen, row, column + 1, " " + c.Caption + " ", Style::Normal, c.Width - 2);
            break;
        case ControlKind::Label:
            PutText(screen, row, column, AlignText(c.Caption, c.Width, c.Alignment), Style::Normal);
            break;
        case ControlKind::TextBox:
            DrawTextBox(screen, c, row, column, focused);
            break;
        case ControlKind::CheckBox: {
            const std::string text = std::string(c.Value != 0 ? "[X] " : "[ ] ") + c.Caption;
            PutText(screen, row, column, AlignText(text, c.Width, Align::Left), Style::Normal);
            // The padded text above covers the full width in the normal style; this second pass
            // highlights only the text itself. "[X] Sound" in width 20 gets 9 highlighted cells
            // and 11 plain ones.
            if (focused) PutText(screen, row, column, text, Style::Focused, c.Width);
            break;
        }
        case ControlKind::Button:
            DrawButton(screen, c, row, column, focused);
            break;
    }
}

}  // namespace

void DrawForm(Screen& screen, const Form& form) {
    DrawBox(screen, form.Top, form.Left, form.Height, form.Width);
    DrawCentredCaption(screen, form.Top, form.Left, form.Width, form.Caption, Style::Normal);
    // Controls are drawn in table order. A frame blanks its inside, so it has to come before the
    // controls it holds, which the Form constructor enforces.
    for (const auto& c : form.Controls()) {
        if (c->Visible) DrawControl(screen, form, *c);
    }
}
