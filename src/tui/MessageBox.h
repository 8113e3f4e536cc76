// Modal message boxes: a title in the top edge, the text (line breaks are CR
// LF; long lines wrap at blanks), and either OK or Yes and No. OK closes on
// Enter, Space or Esc. Yes/No answers to Y and N, and Esc answers No; Tab,
// Left and Right move between the buttons, Enter or Space presses the focused
// one. Yes stands first, but No has the focus: two Enters never say Yes.
#pragma once
#include <string>
#include <vector>

#include "tui/Screen.h"

enum class MessageButtons { Ok, YesNo };
enum class MessageResult { None, Ok, Yes, No };

// A rectangle of cells on the screen.
struct Rect {
    int top, left, height, width;
};

class MessageBoxState {
  public:
    MessageBoxState(const std::string& text, std::string title, MessageButtons buttons);

    // Centred on area, kept on the screen.
    void Draw(Screen& screen, const Rect& area) const;
    void HandleKey(int key);
    void HandleClick(const Screen& screen, const Rect& area, int row, int column);

    bool Done() const { return result_ != MessageResult::None; }
    MessageResult Result() const { return result_; }

  private:
    struct Layout {
        int top, left, height, width;
        std::vector<std::string> lines;
        int buttonRow;
        std::vector<int> buttonColumns;
    };
    Layout LayoutFor(int screenWidth, int screenHeight, const Rect& area) const;
    std::vector<std::string> Labels() const;
    MessageResult ResultOf(int button) const;

    std::string text_;
    std::string title_;
    MessageButtons buttons_;
    int focused_;
    MessageResult result_ = MessageResult::None;
};

// Splits text at CR LF (or a lone CR or LF) and wraps each line at blanks to width.
std::vector<std::string> WrapText(const std::string& text, int width);
