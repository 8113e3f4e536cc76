// The editing a text box does by itself: typing replaces the selection,
// Backspace and Delete remove it or one character, Left, Right, Home and End
// move the caret. SelStart, SelLength, MaxLength and the scroll count
// characters of the UTF-8 text, never bytes, and are kept within the text. A
// box with a MaxLength takes no character beyond it.
#pragma once
#include "tui/Form.h"

void SelectAll(Control& box);

// The caret sits at the end of the selection.
int Caret(const Control& box);

// Collapses the selection to a caret at position (clamped to the text).
void PlaceCaret(Control& box, int position);

// Applies one key; false when the key is not an editing key.
bool EditText(Control& box, int key);

// Clamps SelStart and SelLength after the text was replaced from outside.
void KeepSelectionInText(Control& box);

// Scrolls so that the caret stays inside the box's width.
void KeepCaretInView(Control& box);
