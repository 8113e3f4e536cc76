/*
 * Wraps a message, lays out a centred box with its buttons, draws it and turns keys and clicks
 * into a result. The layout is never stored: Draw and HandleClick each compute it through
 * LayoutFor, so a click matches the button seen only when both get the same screen size and area.
 * Widths of text are counted in characters. Once result_ is set, Done stays true, as nothing
 * resets it.
 */
#include "tui/MessageBox.h"

#include <algorithm>

#include "tui/Draw.h"
#include "tui/Utf8.h"

namespace {

// Empty text still gives one empty line, and a break at the end adds another. CR and LF never
// occur inside a UTF-8 character, so going byte by byte splits none.
std::vector<std::string> SplitParagraphs(const std::string& text) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\r' || ch == '\n') {
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += ch;
        }
    }
    return lines;
}

// Lines are cut between characters, counted as the cells they take.
void WrapInto(const std::string& line, size_t width, std::vector<std::string>& out) {
    std::u32string rest = CharactersOf(line);
    while (rest.size() > width) {
        // The search includes index width, so a word that just fills the line stays whole: "hello
        // world" at width 5 finds the blank at 5 and gives "hello" and "world".
        size_t cut = rest.rfind(U' ', width);
        // A cut at 0 would put out an empty line, so a leading blank counts as none.
        if (cut == std::u32string::npos || cut == 0) {
            out.push_back(Utf8Of(rest.substr(0, width)));
            rest.erase(0, width);
            continue;
        }
        out.push_back(Utf8Of(rest.substr(0, cut)));
        rest.erase(0, cut + 1);
    }
    out.push_back(Utf8Of(rest));
}

constexpr int kMargin = 2;  // blank columns between the border and the text
constexpr int kButtonGap = 3;

}  // namespace

// Width is raised to at least 1, because at 0 WrapInto would erase nothing and never end on a
// non-empty line.
std::vector<std::string> WrapText(const std::string& text, int width) {
    std::vector<std::string> out;
    for (const std::string& line : SplitParagraphs(text))
        WrapInto(line, static_cast<size_t>(std::max(width, 1)), out);
    return out;
}

MessageBoxState::MessageBoxState(const std::string& text, std::string title, MessageButtons buttons)
    : text_(text),
      title_(std::move(title)),
      buttons_(buttons),
      focused_(buttons == MessageButtons::YesNo ? 1 : 0) {}

std::vector<std::string> MessageBoxState::Labels() const {
    if (buttons_ == MessageButtons::Ok) return {"[ OK ]"};
    return {"[ Yes ]", "[ No ]"};
}

// The index follows the order of Labels; change both together.
MessageResult MessageBoxState::ResultOf(int button) const {
    if (buttons_ == MessageButtons::Ok) return MessageResult::Ok;
    return button == 0 ? MessageResult::Yes : MessageResult::No;
}

MessageBoxState::Layout MessageBoxState::LayoutFor(int screenWidth, int screenHeight,
                                                   const Rect& area) const {
    Layout l{};
    // Borders, margins and four spare columns come off: 80 columns leave 70. The floor of 10 can
    // make the box wider than a very narrow screen.
    const int textRoom = std::clamp(screenWidth - 2 - 2 * kMargin - 4, 10, 70);
    l.lines = WrapText(text_, textRoom);
    const auto labels = Labels();
    int buttonsWidth = 0;
    for (const auto& label : labels) buttonsWidth += static_cast<int>(label.size());
    buttonsWidth += kButtonGap * static_cast<int>(labels.size() - 1);
    int inner = std::max(buttonsWidth, CharacterCount(title_) + 2);
    for (const auto& line : l.lines) inner = std::max(inner, CharacterCount(line));
    l.width = inner + 2 * kMargin + 2;
    l.height = static_cast<int>(l.lines.size()) + 5;
    // The max with 0 is applied last, so a box too big for the screen keeps its top left corner in
    // view and loses the far end.
    l.top = std::max(0, std::min(area.top + (area.height - l.height) / 2, screenHeight - l.height));
    l.left = std::max(0, std::min(area.left + (area.width - l.width) / 2, screenWidth - l.width));
    l.buttonRow = l.top + l.height - 2;
    int column = l.left + (l.width - buttonsWidth) / 2;
    for (const auto& label : labels) {
        l.buttonColumns.push_back(column);
        column += static_cast<int>(label.size()) + kButtonGap;
    }
    return l;
}

void MessageBoxState::Draw(Screen& screen, const Rect& area) const {
    const Layout l = LayoutFor(screen.Width(), screen.Height(), area);
    DrawBox(screen, l.top, l.left, l.height, l.width);
    DrawCentredCaption(screen, l.top, l.left, l.width, title_, Style::Normal);
    for (size_t i = 0; i < l.lines.size(); ++i)
        PutText(screen, l.top + 2 + static_cast<int>(i), l.left + 1 + kMargin, l.lines[i], Style::Normal);
    const auto labels = Labels();
    for (size_t i = 0; i < labels.size(); ++i) {
        const Style style = static_cast<int>(i) == focused_ ? Style::Focused : Style::Normal;
        PutText(screen, l.buttonRow, l.buttonColumns[i], labels[i], style);
    }
}

void MessageBoxState::HandleKey(int key) {
    if (buttons_ == MessageButtons::Ok) {
        if (key == Key::Enter || key == Key::Space || key == Key::Escape) result_ = MessageResult::Ok;
        return;
    }
    switch (key) {
        case 'y':
        case 'Y':
            result_ = MessageResult::Yes;
            break;
        case 'n':
        case 'N':
        case Key::Escape:
            result_ = MessageResult::No;
            break;
        case Key::Tab:
        case Key::BackTab:
        case Key::Left:
        case Key::Right:
            focused_ = 1 - focused_;
            break;
        case Key::Enter:
        case Key::Space:
            result_ = ResultOf(focused_);
            break;
        default:
            break;
    }
}

void MessageBoxState::HandleClick(const Screen& screen, const Rect& area, int row, int column) {
    const Layout l = LayoutFor(screen.Width(), screen.Height(), area);
    if (row != l.buttonRow) return;
    const auto labels = Labels();
    for (size_t i = 0; i < labels.size(); ++i) {
        const int from = l.buttonColumns[i];
        // The gap belongs to no button: with "[ Yes ]" at column 10, columns 10 to 16 answer, 17
        // to 19 do nothing, and "[ No ]" starts at 20.
        if (column >= from && column < from + static_cast<int>(labels[i].size())) {
            result_ = ResultOf(static_cast<int>(i));
        }
    }
}
