// ConsoleScreen: the forms drawn in a screen buffer of their own, so that the
// console's own buffer, modes and cursor come back untouched on exit; the
// window's size is the console window's rectangle, not its buffer's size.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>

#include "tui/ConsoleScreen.h"
#include "tui/Utf8.h"

namespace {

// Ctrl+C and Ctrl+Break reach a console program as control events even with
// processed input off (Ctrl+Break always, Ctrl+C when the console sends it so);
// the handler hands them to the forms as the Ctrl+C key, which asks to quit.
HANDLE g_input = nullptr;

BOOL WINAPI ControlToKey(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    if (g_input != nullptr) {
        INPUT_RECORD record{};
        record.EventType = KEY_EVENT;
        record.Event.KeyEvent.bKeyDown = TRUE;
        record.Event.KeyEvent.wRepeatCount = 1;
        record.Event.KeyEvent.wVirtualKeyCode = 'C';
        record.Event.KeyEvent.uChar.UnicodeChar = static_cast<WCHAR>(Key::CtrlC);
        record.Event.KeyEvent.dwControlKeyState = LEFT_CTRL_PRESSED;
        DWORD written = 0;
        WriteConsoleInputW(g_input, &record, 1, &written);
    }
    return TRUE;
}

// Colours that read on a real console and under Wine, which shows neither
// underline nor a background under light grey text: a text box is a blue
// band even when empty, a focused control or selected text black on cyan.
WORD AttributesOf(Style style) {
    constexpr WORD grey = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;
    switch (style) {
        case Style::Normal:
            return grey;
        case Style::Field:
            return grey | FOREGROUND_INTENSITY | BACKGROUND_BLUE;
        case Style::Selected:
        case Style::Focused:
            return BACKGROUND_GREEN | BACKGROUND_BLUE;
    }
    return grey;
}

char16_t CharacterOf(char32_t ch) {
    // Borders are in the console's own font (box drawing, as code page 437 had).
    if (ch < 32 || ch > 0xFFFF) return u'?';
    return static_cast<char16_t>(ch);
}

struct KeyTranslation {
    WORD virtualKey;
    int key;
};

// clang-format off
constexpr KeyTranslation kKeys[] = {
    {VK_LEFT, Key::Left},
    {VK_RIGHT, Key::Right},
    {VK_UP, Key::Up},
    {VK_DOWN, Key::Down},
    {VK_HOME, Key::Home},
    {VK_END, Key::End},
    {VK_DELETE, Key::Delete},
    {VK_BACK, Key::Backspace},
    {VK_RETURN, Key::Enter},          // both Enter keys
    {VK_ESCAPE, Key::Escape},
    {VK_F1, Key::F1},                 // help
};
// clang-format on

}  // namespace

std::unique_ptr<ConsoleScreen> ConsoleScreen::Open(std::string& error) {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD inputMode = 0, outputMode = 0;
    if (input == INVALID_HANDLE_VALUE || output == INVALID_HANDLE_VALUE ||
        !GetConsoleMode(input, &inputMode) || !GetConsoleMode(output, &outputMode)) {
        error = "needs a console window (run it in Command Prompt or PowerShell)";
        return nullptr;
    }
    std::unique_ptr<ConsoleScreen> screen(new ConsoleScreen());
    screen->input_ = input;
    screen->original_ = output;
    screen->inputMode_ = inputMode;
    // A buffer of the forms' own; the console shows the old one again on exit.
    HANDLE buffer =
        CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (buffer != INVALID_HANDLE_VALUE && SetConsoleActiveScreenBuffer(buffer)) {
        screen->buffer_ = buffer;
    } else {
        if (buffer != INVALID_HANDLE_VALUE) CloseHandle(buffer);
        screen->buffer_ = output;
    }
    // Keys one at a time and unechoed (no line input), Ctrl+C as a key (no
    // processed input), sizes and the mouse reported, quick-edit selection off
    // so that a click reaches the forms.
    SetConsoleMode(input, ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT | ENABLE_EXTENDED_FLAGS);
    g_input = input;
    SetConsoleCtrlHandler(ControlToKey, TRUE);
    screen->Fit();
    return screen;
}

ConsoleScreen::~ConsoleScreen() {
    SetConsoleCtrlHandler(ControlToKey, FALSE);
    g_input = nullptr;
    SetConsoleMode(input_, inputMode_);
    // The forms leave the screen before the console's own buffer comes back:
    // a console that cannot show that buffer again (Wine's in a terminal
    // keeps showing the last cells drawn) is left blank with the cursor at
    // its top, where the line printed after the forms then stands alone.
    Clear();
    SetCursor(0, 0);
    Present();
    if (buffer_ != original_) {
        SetConsoleActiveScreenBuffer(original_);
        CloseHandle(buffer_);
    }
}

void ConsoleScreen::Fit() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(original_, &info)) {
        width_ = info.srWindow.Right - info.srWindow.Left + 1;
        height_ = info.srWindow.Bottom - info.srWindow.Top + 1;
    }
    if (width_ < 1) width_ = 80;
    if (height_ < 1) height_ = 25;
    if (buffer_ != original_) {
        // The forms' buffer is exactly the window: no scroll bars, no scrolling.
        SMALL_RECT window{0, 0, static_cast<SHORT>(width_ - 1), static_cast<SHORT>(height_ - 1)};
        SetConsoleScreenBufferSize(buffer_, {static_cast<SHORT>(width_), static_cast<SHORT>(height_)});
        SetConsoleWindowInfo(buffer_, TRUE, &window);
    }
    frame_.assign(static_cast<size_t>(width_ * height_), Cell{});
    shown_.assign(frame_.size(), Cell{u'\0', Style::Normal});  // nothing drawn yet
}

void ConsoleScreen::Clear() {
    std::fill(frame_.begin(), frame_.end(), Cell{});
}

void ConsoleScreen::Put(int row, int column, char32_t ch, Style style) {
    if (row < 0 || row >= height_ || column < 0 || column >= width_) return;
    frame_[static_cast<size_t>(row * width_ + column)] = {CharacterOf(ch), style};
}

void ConsoleScreen::SetCursor(int row, int column) {
    cursorRow_ = row;
    cursorColumn_ = column;
}

void ConsoleScreen::Present() {
    // Only the rows from the first to the last that changed go to the console.
    int first = -1, last = -1;
    for (int r = 0; r < height_; ++r) {
        const auto begin = static_cast<size_t>(r * width_);
        if (!std::equal(frame_.begin() + static_cast<std::ptrdiff_t>(begin),
                        frame_.begin() + static_cast<std::ptrdiff_t>(begin + static_cast<size_t>(width_)),
                        shown_.begin() + static_cast<std::ptrdiff_t>(begin))) {
            if (first < 0) first = r;
            last = r;
        }
    }
    if (first >= 0) {
        std::vector<CHAR_INFO> cells(static_cast<size_t>((last - first + 1) * width_));
        for (size_t i = 0; i < cells.size(); ++i) {
            const Cell& cell = frame_[static_cast<size_t>(first * width_) + i];
            cells[i].Char.UnicodeChar = static_cast<WCHAR>(cell.ch);
            cells[i].Attributes = AttributesOf(cell.style);
        }
        SMALL_RECT region{0, static_cast<SHORT>(first), static_cast<SHORT>(width_ - 1),
                          static_cast<SHORT>(last)};
        WriteConsoleOutputW(buffer_, cells.data(),
                            {static_cast<SHORT>(width_), static_cast<SHORT>(last - first + 1)}, {0, 0},
                            &region);
        shown_ = frame_;
    }
    CONSOLE_CURSOR_INFO cursor{25, cursorRow_ >= 0};
    if (cursorRow_ >= 0)
        SetConsoleCursorPosition(buffer_,
                                 {static_cast<SHORT>(cursorColumn_), static_cast<SHORT>(cursorRow_)});
    SetConsoleCursorInfo(buffer_, &cursor);
}

InputEvent ConsoleScreen::NextEvent() {
    for (;;) {
        INPUT_RECORD record{};
        DWORD read = 0;
        if (!ReadConsoleInputW(input_, &record, 1, &read))
            return InputEvent::Hangup();  // the console is gone
        if (read == 0) continue;
        if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
            Fit();
            return InputEvent::Resized();
        }
        if (record.EventType == MOUSE_EVENT) {
            const MOUSE_EVENT_RECORD& mouse = record.Event.MouseEvent;
            if (mouse.dwEventFlags == 0 && (mouse.dwButtonState & FROM_LEFT_1ST_BUTTON_PRESSED) != 0)
                return InputEvent::ClickAt(mouse.dwMousePosition.Y, mouse.dwMousePosition.X);
            continue;
        }
        if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
        const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
        if (key.wVirtualKeyCode == VK_TAB)
            return InputEvent::KeyPress((key.dwControlKeyState & SHIFT_PRESSED) != 0 ? Key::BackTab
                                                                                     : Key::Tab);
        for (const KeyTranslation& t : kKeys) {
            if (t.virtualKey == key.wVirtualKeyCode) return InputEvent::KeyPress(t.key);
        }
        const WCHAR ch = key.uChar.UnicodeChar;
        if (ch > 0 && ch < 127) return InputEvent::KeyPress(ch);
        // A character beyond ASCII, typed or from the keyboard's dead keys.
        if (IsTypedCharacter(ch)) return InputEvent::KeyPress(ch);
        // Shift, Alt, function keys and the like mean nothing to the forms.
    }
}
