// The toolkit's screen in a Windows console window: cells drawn from a hidden
// frame with WriteConsoleOutputW, keys, left clicks and resizes read with
// ReadConsoleInputW. Destroying it gives the console back as it was.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "tui/Screen.h"

class ConsoleScreen : public Screen {
  public:
    // Takes over the console; nullptr with a reason when there is none to use.
    static std::unique_ptr<ConsoleScreen> Open(std::string& error);
    ~ConsoleScreen() override;
    ConsoleScreen(const ConsoleScreen&) = delete;
    ConsoleScreen& operator=(const ConsoleScreen&) = delete;

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void Clear() override;
    void Put(int row, int column, char32_t ch, Style style) override;
    void SetCursor(int row, int column) override;
    void Present() override;
    InputEvent NextEvent() override;

    struct Cell {
        char16_t ch = u' ';
        Style style = Style::Normal;
        bool operator==(const Cell&) const = default;
    };

  private:
    ConsoleScreen() = default;
    void Fit();  // takes the size of the console window

    void* input_ = nullptr;     // the console's input HANDLE
    void* original_ = nullptr;  // the screen buffer the console showed before
    void* buffer_ = nullptr;    // the screen buffer the forms are drawn in
    unsigned long inputMode_ = 0;
    int width_ = 80;
    int height_ = 25;
    int cursorRow_ = -1;
    int cursorColumn_ = -1;
    std::vector<Cell> frame_;  // what is being drawn
    std::vector<Cell> shown_;  // what the console shows
};
