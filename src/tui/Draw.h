// How forms and controls look on the cell grid: one-cell borders with the
// caption in the top edge, labels aligned in their width, text boxes as
// fields, check boxes as "[X] Caption", command buttons as framed boxes.
#pragma once
#include <string>

#include "tui/Form.h"
#include "tui/Screen.h"

// A one-cell border around the rectangle; the inside is cleared.
void DrawBox(Screen& screen, int top, int left, int height, int width, Style style = Style::Normal);

// Caption centred in the top edge of a box of that width.
void DrawCentredCaption(Screen& screen, int top, int left, int width, const std::string& caption,
                        Style style);

// Text aligned within width cells (cut when longer).
std::string AlignText(const std::string& text, int width, Align alignment);

void DrawForm(Screen& screen, const Form& form);
