// The real build/fsconfig in a detached tmux session of 80 x 25 on a private
// server: the main form appears at its cells, the farspan count is changed,
// OK and Yes are pressed, and the program ends with status 0 leaving the five
// files right. Skipped only where tmux is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "data/UfoMirror.h"
#include "support/GameDir.h"

namespace {

std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs a shell command and returns what it printed.
std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

class Tmux {
  public:
    Tmux() : socket_("fsconfig-e2e-" + std::to_string(::getpid())) {}
    ~Tmux() { Output(Base() + " kill-server 2>/dev/null"); }

    std::string Base() const { return "tmux -L " + socket_ + " -f /dev/null"; }

    void Start(const std::string& directory, const std::string& command) const {
        // The pane stays after the program ends so that its exit status can be read.
        Output(Base() + " new-session -d -x 80 -y 25 -c " + Quoted(directory) + " " + Quoted(command) +
               " \\; set-option -w remain-on-exit on");
    }
    void Send(const std::string& keys) const { Output(Base() + " send-keys -t 0 " + keys); }

    // The screen as rows of cells.
    std::vector<std::u32string> Screen() const {
        std::vector<std::u32string> rows;
        std::u32string row;
        const std::string text = Output(Base() + " capture-pane -p -t 0");
        for (size_t i = 0; i < text.size();) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c == '\n') {
                rows.push_back(row);
                row.clear();
                ++i;
                continue;
            }
            const size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            auto cp = static_cast<char32_t>(length == 1 ? c : c & (0xFFu >> (length + 1)));
            for (size_t k = 1; k < length && i + k < text.size(); ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            row += cp;
            i += length;
        }
        return rows;
    }
    std::string TextAt(int row, int column, size_t length) const {
        const auto rows = Screen();
        if (row >= static_cast<int>(rows.size())) return "";
        std::u32string cells = rows[static_cast<size_t>(row)];
        cells.resize(std::max(cells.size(), static_cast<size_t>(column) + length), U' ');
        std::string out;
        for (char32_t ch : cells.substr(static_cast<size_t>(column), length))
            out += ch < 0x80 ? static_cast<char>(ch) : '#';
        return out;
    }
    std::string PaneState() const {
        return Output(Base() + " display-message -p -t 0 '#{pane_dead} #{pane_dead_status}'");
    }

    // Polls until the condition holds; false if it never does within a generous limit.
    static bool WaitFor(const std::function<bool()>& condition) {
        for (int i = 0; i < 400; ++i) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return condition();
    }

  private:
    std::string socket_;
};

std::vector<uint8_t> Bytes(const auto& record) {
    const auto* p = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(p, p + sizeof record);
}

}  // namespace

std::string Dump(const Tmux& tmux) {
    std::string out;
    for (const auto& row : tmux.Screen()) {
        for (char32_t ch : row) out += ch < 0x80 ? static_cast<char>(ch) : '#';
        out += '\n';
    }
    return out;
}

TEST(EndToEnd, FsconfigInTmuxSavesAndInitialises) {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    GameDir g;
    Tmux tmux;
    tmux.Start(g.Root(), std::string(FSCONFIG_BINARY) + " GAME");

    // The main form at row 1, column 3 with its fields where the table puts them.
    ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.TextAt(18, 15, 23) == "Farspan -- Version 2.00"; }))
        << Dump(tmux);
    EXPECT_EQ(tmux.TextAt(1, 28, 23), " Farspan Configuration ");
    EXPECT_EQ(tmux.TextAt(4, 33, 42), "Number of Farspans:   40      (1-40)      ");
    EXPECT_EQ(tmux.TextAt(6, 15, 39), "Chance ship will be lost in Hyperspace:");
    EXPECT_EQ(tmux.TextAt(11, 15, 18), "Edit Mineral Costs");
    EXPECT_EQ(tmux.TextAt(15, 7, 6), "GAME\\ ");
    EXPECT_EQ(tmux.TextAt(19, 54, 2), "OK");
    EXPECT_EQ(tmux.TextAt(19, 66, 6), "Cancel");
    EXPECT_EQ(tmux.TextAt(0, 0, 80), std::string(80, ' '));

    // The count's text is selected at start: typing replaces it.
    tmux.Send("1 2 Enter");
    ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.TextAt(4, 55, 3) == "12 "; })) << Dump(tmux);

    // Nine tabs from the count reach OK.
    tmux.Send("Tab Tab Tab Tab Tab Tab Tab Tab Tab Enter");
    ASSERT_TRUE(Tmux::WaitFor([&] {
        return Dump(tmux).find("Would you like to initialize") != std::string::npos;
    })) << Dump(tmux);
    EXPECT_NE(Dump(tmux).find("[ Yes ]   [ No ]"), std::string::npos);
    tmux.Send("y");
    ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.PaneState().rfind("1 ", 0) == 0; })) << Dump(tmux);
    EXPECT_EQ(tmux.PaneState(), "1 0\n");

    FarspanConfig expected = GameDir::DefaultConfig();
    expected.NumberOfFarspans = 12;
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("FSCONFIG.HST")), Bytes(expected));
    const auto aux = GameDir::ReadBytes(g.InGame("AUXHOST2.INI"));
    EXPECT_EQ(std::string(aux.begin(), aux.end()), "FARSPAN.EXE GAME\r\n");
    const auto ufo = GameDir::ReadBytes(g.InGame("UFO.HST"));
    ASSERT_EQ(ufo.size(), 7800u);
    EXPECT_EQ(std::vector<uint8_t>(ufo.begin(), ufo.begin() + 78), Bytes(AncientFarspanUfo()));
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("FARSPAN.HST")).size(), 12u * 14);
    EXPECT_EQ(Bytes(g.Farspan(1)), Bytes(MakeFarspan(1, 12, 2000, 2000, 0, 1, 0)));
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("ALIENSHP.HST")), std::vector<uint8_t>(120, 0));
}
