// What the forms toolkit draws on and reads from: a grid of character cells
// and a stream of key, mouse and resize events. The model never sees the
// terminal; CursesScreen and MemoryScreen stand behind this interface.
#pragma once
#include <cstdint>
#include <string>

// Key codes as the forms see them: ASCII where there is one (Enter 13, Esc 27,
// Tab 9, Backspace 8, Ctrl+C 3, Ctrl+W 23), the Unicode code point of any
// other character typed, codes past Unicode's last for the rest.
namespace Key {
constexpr int CtrlC = 3;
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Enter = 13;
constexpr int CtrlW = 23;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int BackTab = 0x110001;
constexpr int Left = 0x110002;
constexpr int Right = 0x110003;
constexpr int Up = 0x110004;
constexpr int Down = 0x110005;
constexpr int Home = 0x110006;
constexpr int End = 0x110007;
constexpr int Delete = 0x110008;
constexpr int F1 = 0x110009;
}  // namespace Key

struct InputEvent {
    enum class Kind {
        Key,     // key holds the code
        Click,   // left button pressed at row, column
        Resize,  // the screen has a new size
        Hangup,  // no more input will come (terminal gone, script ended)
    };
    Kind kind = Kind::Key;
    int key = 0;
    int row = 0;
    int column = 0;

    static InputEvent KeyPress(int code) { return {Kind::Key, code, 0, 0}; }
    static InputEvent ClickAt(int r, int c) { return {Kind::Click, 0, r, c}; }
    static InputEvent Resized() { return {Kind::Resize, 0, 0, 0}; }
    static InputEvent Hangup() { return {Kind::Hangup, 0, 0, 0}; }
};

// How a cell is shown; each screen maps these to what it can display.
enum class Style : uint8_t {
    Normal,
    Field,     // the cells of a text box
    Selected,  // selected text in a text box
    Focused,   // a focused check box or button
};

// Line-drawing characters for borders, as Unicode code points.
namespace Glyph {
constexpr char32_t Horizontal = U'\u2500';
constexpr char32_t Vertical = U'\u2502';
constexpr char32_t TopLeft = U'\u250C';
constexpr char32_t TopRight = U'\u2510';
constexpr char32_t BottomLeft = U'\u2514';
constexpr char32_t BottomRight = U'\u2518';
}  // namespace Glyph

class Screen {
  public:
    virtual ~Screen() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // Drawing goes to a hidden frame until Present.
    virtual void Clear() = 0;
    // Cells off the screen are ignored.
    virtual void Put(int row, int column, char32_t ch, Style style) = 0;
    // Where the text cursor blinks; row -1 hides it.
    virtual void SetCursor(int row, int column) = 0;
    virtual void Present() = 0;

    // Waits for the next event.
    virtual InputEvent NextEvent() = 0;
};

// Writes UTF-8 text from (row, column), one character a cell, at most width
// cells when width >= 0.
void PutText(Screen& screen, int row, int column, const std::string& text, Style style, int width = -1);
