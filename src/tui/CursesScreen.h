// The toolkit's screen on a real terminal, through ncurses: the display side
// (set-up, cells, cursor) in CursesDisplay.cpp, the input side (keys, mouse,
// resize) in CursesInput.cpp. Destroying it gives the terminal back as it was.
#pragma once
#include <memory>
#include <string>

#include "tui/Screen.h"

struct screen;  // ncurses' SCREEN, kept out of this header with its macros

class CursesScreen : public Screen {
  public:
    // Takes over the terminal; nullptr with a reason when there is none to use
    // (standard input or output not a terminal, or one that cannot place the
    // cursor), and then nothing has been drawn.
    static std::unique_ptr<CursesScreen> Open(std::string& error);
    ~CursesScreen() override;
    CursesScreen(const CursesScreen&) = delete;
    CursesScreen& operator=(const CursesScreen&) = delete;

    int Width() const override;
    int Height() const override;
    void Clear() override;
    void Put(int row, int column, char32_t ch, Style style) override;
    void SetCursor(int row, int column) override;
    void Present() override;
    InputEvent NextEvent() override;

  private:
    explicit CursesScreen(screen* terminal) : terminal_(terminal) {}
    screen* terminal_;
    int cursorRow_ = -1;
    int cursorColumn_ = -1;
};
