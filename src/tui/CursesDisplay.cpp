// The display side of CursesScreen: taking over the terminal, drawing cells
// with their styles (characters beyond ASCII through ncursesw's wide calls),
// the cursor, and giving the terminal back.
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cwchar>

#include "tui/CursesScreen.h"

namespace {

chtype AttributesOf(Style style) {
    switch (style) {
        case Style::Normal:
            return A_NORMAL;
        case Style::Field:
            return A_UNDERLINE;  // an empty text box still shows where to type
        case Style::Selected:
            return A_REVERSE;
        case Style::Focused:
            return A_REVERSE;
    }
    return A_NORMAL;
}

// Borders through the terminal's own line-drawing set, which every terminal
// ncurses knows can show whatever the locale; 0 for any other character.
chtype LineDrawingOf(char32_t ch) {
    switch (ch) {
        case Glyph::Horizontal:
            return ACS_HLINE;
        case Glyph::Vertical:
            return ACS_VLINE;
        case Glyph::TopLeft:
            return ACS_ULCORNER;
        case Glyph::TopRight:
            return ACS_URCORNER;
        case Glyph::BottomLeft:
            return ACS_LLCORNER;
        case Glyph::BottomRight:
            return ACS_LRCORNER;
        default:
            break;
    }
    return 0;
}

// A character beyond ASCII is drawn when the locale's encoding has it and it
// takes one cell (a game directory named in another language); else '?'.
bool FillsOneCell(char32_t ch) {
    return ch <= 0x10FFFF && ::wcwidth(static_cast<wchar_t>(ch)) == 1;
}

}  // namespace

namespace {

// Why this terminal cannot show the forms, or empty when it can. Asked before
// anything is drawn, so a refusal leaves the terminal untouched.
std::string Unusable() {
    if (isatty(STDIN_FILENO) == 0) return "standard input is not a terminal";
    if (isatty(STDOUT_FILENO) == 0) return "standard output is not a terminal";
    const char* env = std::getenv("TERM");
    const std::string type = env == nullptr ? "" : env;
    int status = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &status) != OK)
        return "the terminal type is unknown (TERM=" + type + ")";
    const char* place = tigetstr("cup");
    const bool placesCursor = place != nullptr && place != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
    if (!placesCursor) return "the terminal cannot place the cursor (TERM=" + type + ")";
    return "";
}

}  // namespace

std::unique_ptr<CursesScreen> CursesScreen::Open(std::string& error) {
    error = Unusable();
    if (!error.empty()) return nullptr;
    // ncursesw writes the line-drawing set in the terminal's encoding only
    // when it knows the locale.
    // LC_CTYPE alone: the numbers the forms show and read keep their
    // decimal point whatever the host's language.
    std::setlocale(LC_CTYPE, "");
    SCREEN* terminal = newterm(nullptr, stdout, stdin);
    if (terminal == nullptr) {
        const char* type = std::getenv("TERM");
        error = std::string("cannot use the terminal (TERM=") + (type ? type : "") + ")";
        return nullptr;
    }
    set_term(terminal);
    raw();                 // Ctrl+C and Ctrl+W arrive as keys, not as a signal or flow control
    noecho();              // the toolkit draws typed characters itself, inside their text box
    nonl();                // Enter arrives as CR (13), the code the forms act on
    keypad(stdscr, TRUE);  // arrows, Home, End, Delete and Shift+Tab as single key codes
    set_escdelay(25);      // a lone Esc restores a field at once, not after a second's wait
    mousemask(BUTTON1_PRESSED | BUTTON1_CLICKED, nullptr);  // left clicks on controls
    mouseinterval(0);  // report the press itself, without waiting to see a click
    curs_set(0);       // the cursor shows only in a focused text box
    return std::unique_ptr<CursesScreen>(new CursesScreen(terminal));
}

CursesScreen::~CursesScreen() {
    endwin();
    delscreen(terminal_);
}

int CursesScreen::Width() const {
    return COLS;
}
int CursesScreen::Height() const {
    return LINES;
}

void CursesScreen::Clear() {
    erase();
}

void CursesScreen::Put(int row, int column, char32_t ch, Style style) {
    if (row < 0 || row >= LINES || column < 0 || column >= COLS) return;
    // The last cell of the screen reports an error after writing; the cell is drawn all the same.
    if (const chtype line = LineDrawingOf(ch)) {
        mvaddch(row, column, line | AttributesOf(style));
    } else if (ch >= 32 && ch < 127) {
        mvaddch(row, column, static_cast<chtype>(ch) | AttributesOf(style));
    } else if (ch > 127 && FillsOneCell(ch)) {
        const wchar_t text[2] = {static_cast<wchar_t>(ch), L'\0'};
        cchar_t cell{};
        setcchar(&cell, text, AttributesOf(style), 0, nullptr);
        mvadd_wch(row, column, &cell);
    } else {
        mvaddch(row, column, static_cast<chtype>('?') | AttributesOf(style));
    }
}

void CursesScreen::SetCursor(int row, int column) {
    cursorRow_ = row;
    cursorColumn_ = column;
}

void CursesScreen::Present() {
    if (cursorRow_ >= 0) {
        move(cursorRow_, cursorColumn_);
        curs_set(1);
    } else {
        curs_set(0);
    }
    refresh();
}
