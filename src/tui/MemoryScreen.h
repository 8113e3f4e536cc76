// A screen in memory for tests: a grid of cells that the toolkit draws on and
// a scripted queue of events it reads. When the script runs out the screen
// reports a hang-up, which ends the program; the grid then still shows the
// last frame drawn.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tui/Screen.h"

class MemoryScreen : public Screen {
  public:
    explicit MemoryScreen(int width = 80, int height = 25);

    // The script.
    MemoryScreen& Keys(std::initializer_list<int> codes);
    MemoryScreen& Type(const std::string& text);  // each UTF-8 character as its key
    MemoryScreen& Click(int row, int column);
    MemoryScreen& ResizeTo(int width, int height);
    // Runs check when the toolkit asks for the event after the ones queued so
    // far: the grid then shows what the user sees at that moment.
    MemoryScreen& Then(std::function<void()> check);

    // What is on the grid: UTF-8 text of one row, of a span, and single cells.
    std::string Row(int row) const;
    std::string TextAt(int row, int column, int length) const;
    char32_t At(int row, int column) const;
    Style StyleAt(int row, int column) const;
    int CursorRow() const { return cursorRow_; }
    int CursorColumn() const { return cursorColumn_; }
    // True when the text appears anywhere on the grid.
    bool Shows(const std::string& text) const;
    // The cell where the text first appears (row by row), or {-1, -1}.
    std::pair<int, int> Find(const std::string& text) const;

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void Clear() override;
    void Put(int row, int column, char32_t ch, Style style) override;
    void SetCursor(int row, int column) override;
    void Present() override {}
    InputEvent NextEvent() override;

  private:
    struct Cell {
        char32_t ch = U' ';
        Style style = Style::Normal;
    };
    struct Step {
        InputEvent event;
        int width = 0, height = 0;    // for a resize
        std::function<void()> check;  // for Then
    };
    const Cell& CellAt(int row, int column) const;

    int width_;
    int height_;
    std::vector<Cell> cells_;
    std::deque<Step> script_;
    int cursorRow_ = -1;
    int cursorColumn_ = -1;
};
