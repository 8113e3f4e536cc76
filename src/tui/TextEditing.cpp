/*
 * Applies keys to a text box: typing, erasing and moving the caret. Positions count characters and
 * are turned into byte offsets only where the string is changed. SelStart and SelLength hold both
 * selection and caret, and the caret is the selection's end. Editing leaves scroll alone;
 * KeepCaretInView derives it from the caret afterwards.
 */
#include "tui/TextEditing.h"

#include <algorithm>

#include "tui/Screen.h"
#include "tui/Utf8.h"

namespace {

// Positions count characters; the text is UTF-8.
int Length(const Control& box) {
    return CharacterCount(box.Text);
}

// Removes `count` characters from character `from` on.
void EraseCharacters(Control& box, int from, int count) {
    // Both offsets are measured before the erase, so a character of two bytes goes as a whole.
    const size_t begin = ByteOffsetOf(box.Text, from);
    box.Text.str().erase(begin, ByteOffsetOf(box.Text, from + count) - begin);
}

// Removes the selection; true when there was one.
bool DeleteSelection(Control& box) {
    KeepSelectionInText(box);
    if (box.SelLength == 0) return false;
    EraseCharacters(box, box.SelStart, box.SelLength);
    box.SelLength = 0;
    return true;
}

}  // namespace

// The start is clamped first because the length's limit depends on it: in 5 characters, start 3
// and length 4 become 3 and 2.
void KeepSelectionInText(Control& box) {
    box.SelStart = std::clamp(box.SelStart, 0, Length(box));
    box.SelLength = std::clamp(box.SelLength, 0, Length(box) - box.SelStart);
}

void SelectAll(Control& box) {
    box.SelStart = 0;
    box.SelLength = Length(box);
}

int Caret(const Control& box) {
    return std::clamp(box.SelStart + box.SelLength, 0, Length(box));
}

void PlaceCaret(Control& box, int position) {
    box.SelStart = std::clamp(position, 0, Length(box));
    box.SelLength = 0;
}

// True means the key was used up, even if nothing changed, as with Backspace at the start; false
// leaves the key to the caller.
bool EditText(Control& box, int key) {
    KeepSelectionInText(box);
    // With MaxLength 5, five characters and two selected, 3 remain and the key is taken.
    if (IsTypedCharacter(key)) {
        // A full box takes a character only in place of a selection.
        if (box.MaxLength > 0 && Length(box) - box.SelLength >= box.MaxLength) return true;
        DeleteSelection(box);
        std::string typed;
        AppendUtf8(typed, static_cast<char32_t>(key));
        box.Text.str().insert(ByteOffsetOf(box.Text, box.SelStart), typed);
        box.SelStart += 1;
        return true;
    }
    switch (key) {
        case Key::Backspace:
            // A selection is erased alone; the character before the caret goes only when there was
            // none.
            if (!DeleteSelection(box) && box.SelStart > 0) {
                EraseCharacters(box, box.SelStart - 1, 1);
                box.SelStart -= 1;
            }
            return true;
        case Key::Delete:
            if (!DeleteSelection(box) && box.SelStart < Length(box)) EraseCharacters(box, box.SelStart, 1);
            return true;
        case Key::Left:
            // A selection collapses to its left end without a further step; PlaceCaret turns -1
            // into 0.
            PlaceCaret(box, box.SelLength > 0 ? box.SelStart : box.SelStart - 1);
            return true;
        case Key::Right:
            PlaceCaret(box, box.SelLength > 0 ? box.SelStart + box.SelLength : box.SelStart + 1);
            return true;
        case Key::Home:
            PlaceCaret(box, 0);
            return true;
        case Key::End:
            PlaceCaret(box, Length(box));
            return true;
        default:
            return false;
    }
}

void KeepCaretInView(Control& box) {
    const int caret = Caret(box);
    // At least 1, or the scroll computed below would pass the caret.
    const int width = std::max(box.Width, 1);
    // A box that holds no more than it shows never scrolls.
    if (box.MaxLength > 0 && box.MaxLength <= width) {
        box.scroll = 0;
        return;
    }
    if (caret < box.scroll) box.scroll = caret;
    // Width 10 and caret 10 give scroll 1, with the caret in the last cell.
    if (caret > box.scroll + width - 1) box.scroll = caret - width + 1;
    box.scroll = std::clamp(box.scroll, 0, std::max(0, Length(box)));
}
