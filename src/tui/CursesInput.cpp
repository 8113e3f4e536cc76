// The input side of CursesScreen: curses key codes translated through one
// table into the toolkit's codes, left clicks and resizes as events.
#include <curses.h>

#include <cerrno>

#include "tui/CursesScreen.h"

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
        const int ch = getch();
        if (ch == ERR) {
            if (errno == EINTR) continue;
            return InputEvent::Hangup();  // the terminal is gone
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
            if (t.curses == ch) return InputEvent::KeyPress(t.key);
        }
        if (ch >= 0 && ch < 127) return InputEvent::KeyPress(ch);
        // Function keys and the like mean nothing to the forms.
    }
}
