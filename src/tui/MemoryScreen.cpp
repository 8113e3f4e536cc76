/*
 * Stands in for a terminal by keeping the drawn cells in a grid and playing back a queue of
 * scripted events. The script methods append steps and return the screen, so calls can be chained;
 * nothing takes effect until NextEvent reaches the step. The reading methods go through CellAt, so
 * they see whatever has been drawn up to that moment.
 */
#include "tui/MemoryScreen.h"

#include "tui/Utf8.h"

MemoryScreen::MemoryScreen(int width, int height)
    : width_(width), height_(height), cells_(static_cast<size_t>(width * height)) {}

MemoryScreen& MemoryScreen::Keys(std::initializer_list<int> codes) {
    for (int code : codes) script_.push_back({InputEvent::KeyPress(code), 0, 0, {}});
    return *this;
}

MemoryScreen& MemoryScreen::Type(const std::string& text) {
    for (char32_t ch : CharactersOf(text))
        script_.push_back({InputEvent::KeyPress(static_cast<int>(ch)), 0, 0, {}});
    return *this;
}

MemoryScreen& MemoryScreen::Click(int row, int column) {
    script_.push_back({InputEvent::ClickAt(row, column), 0, 0, {}});
    return *this;
}

MemoryScreen& MemoryScreen::ResizeTo(int width, int height) {
    script_.push_back({InputEvent::Resized(), width, height, {}});
    return *this;
}

// The hang-up is only a filler: NextEvent runs a step that has a check and goes on without
// returning its event.
MemoryScreen& MemoryScreen::Then(std::function<void()> check) {
    script_.push_back({InputEvent::Hangup(), 0, 0, std::move(check)});
    return *this;
}

InputEvent MemoryScreen::NextEvent() {
    while (!script_.empty()) {
        Step step = std::move(script_.front());
        // The step leaves the queue before its check runs, so a check may itself append further
        // steps.
        script_.pop_front();
        if (step.check) {
            step.check();
            continue;
        }
        if (step.event.kind == InputEvent::Kind::Resize) {
            // The new size is in force, and the grid blank, before the caller hears of the resize.
            width_ = step.width;
            height_ = step.height;
            cells_.assign(static_cast<size_t>(width_ * height_), Cell{});
        }
        return step.event;
    }
    return InputEvent::Hangup();
}

void MemoryScreen::Clear() {
    cells_.assign(static_cast<size_t>(width_ * height_), Cell{});
}

void MemoryScreen::Put(int row, int column, char32_t ch, Style style) {
    if (row < 0 || row >= height_ || column < 0 || column >= width_) return;
    // Cells lie row by row: in an 80-column grid, row 2, column 5 is index 165.
    cells_[static_cast<size_t>(row * width_ + column)] = Cell{ch, style};
}

void MemoryScreen::SetCursor(int row, int column) {
    cursorRow_ = row;
    cursorColumn_ = row < 0 ? -1 : column;
}

const MemoryScreen::Cell& MemoryScreen::CellAt(int row, int column) const {
    // Reads outside the grid give a blank cell in the normal style, so TextAt may run past the
    // right edge.
    static const Cell kOutside{};
    if (row < 0 || row >= height_ || column < 0 || column >= width_) return kOutside;
    return cells_[static_cast<size_t>(row * width_ + column)];
}

std::string MemoryScreen::TextAt(int row, int column, int length) const {
    std::string out;
    for (int c = column; c < column + length; ++c) AppendUtf8(out, CellAt(row, c).ch);
    return out;
}

std::string MemoryScreen::Row(int row) const {
    return TextAt(row, 0, width_);
}

char32_t MemoryScreen::At(int row, int column) const {
    return CellAt(row, column).ch;
}

Style MemoryScreen::StyleAt(int row, int column) const {
    return CellAt(row, column).style;
}

bool MemoryScreen::Shows(const std::string& text) const {
    for (int r = 0; r < height_; ++r) {
        // Rows are searched one at a time, so text that continues on the next row is not found.
        if (Row(r).find(text) != std::string::npos) return true;
    }
    return false;
}

std::pair<int, int> MemoryScreen::Find(const std::string& text) const {
    // Counting characters makes the result a cell column; a position in the UTF-8 row would be off
    // after any character beyond ASCII.
    const int cells = CharacterCount(text);
    for (int r = 0; r < height_; ++r) {
        for (int c = 0; c + cells <= width_; ++c) {
            if (TextAt(r, c, cells) == text) return {r, c};
        }
    }
    return {-1, -1};
}
