// The input side of CursesScreen: curses key codes translated through one
// table into the toolkit's codes, typed characters (read wide, in the
// terminal's encoding) as their code points, left clicks and resizes as events.
#include <curses.h>

#include <cerrno>

#include "tui/CursesScreen.h"
#include "tui/Utf8.h"

namespace {

struct KeyTranslation {
    int curses;
    int key;
};

// clang-format off
constexpr KeyTranslation kKeys[] = {
    {KEY_BTAB, Key::BackTab},         // Shift+Tab
    {KEY_LEFT, Key::Left},
    {KEY_RIGHT, Key::Right},
    {KEY_UP, Key::Up},
    {KEY_DOWN, Key::Down},
    {KEY_HOME, Key::Home},
    {KEY_END, Key::End},
    {KEY_DC, Key::Delete},
    {KEY_F(1), Key::F1},
    {KEY_BACKSPACE, Key::Backspace},
    {127, Key::Backspace},            // what most terminals send for Backspace
    {KEY_ENTER, Key::Enter},          // the keypad's Enter
    {'\n', Key::Enter},               // Enter on a terminal that sends LF
};
// clang-format on

}  // namespace

InputEvent CursesScreen::NextEvent() {
    for (;;) {
        errno = 0;
        wint_t code = 0;
        const int got = get_wch(&code);
        if (got == ERR) {
            if (errno == EINTR) continue;
            return InputEvent::Hangup();  // the terminal is gone
        }
        const int ch = static_cast<int>(code);
        // A character typed beyond ASCII; keys of the keypad come as KEY_CODE_YES.
        if (got == OK && ch > 127) {
            if (IsTypedCharacter(ch)) return InputEvent::KeyPress(ch);
            continue;
        }
        if (ch == KEY_RESIZE) {
            // The terminal may have kept cells ncurses no longer knows of: the
            // next refresh repaints every cell.
            clearok(curscr, TRUE);
            return InputEvent::Resized();
        }
        if (ch == KEY_MOUSE) {
            MEVENT mouse{};
            if (getmouse(&mouse) == OK && (mouse.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED)) != 0)
                return InputEvent::ClickAt(mouse.y, mouse.x);
            continue;
        }
        for (const KeyTranslation& t : kKeys) {
            // 127 and LF are characters; the rest are keys.
            if (t.curses == ch && (got == KEY_CODE_YES) == (ch > 127)) return InputEvent::KeyPress(t.key);
        }
        if (ch >= 0 && ch < 127) return InputEvent::KeyPress(ch);
        // Function keys and the like mean nothing to the forms.
    }
}
