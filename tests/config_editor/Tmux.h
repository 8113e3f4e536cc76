// A detached tmux session on a server of its own (its socket in a fresh
// directory) for tests of the real fsconfig: keys sent, the screen read back
// as cells, and the last line the program printed with its exit status (a
// shell stays after it to show them); every wait polls the screen.
#pragma once

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "gamewriter/TemporaryDirectory.h"

namespace tmuxtest {

inline std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs a shell command and returns what it printed.
inline std::string Output(const std::string& command) {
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
    Tmux() : socket_((directory_.Path() / "s").string()) {}
    ~Tmux() { Output(Base() + " kill-server 2>/dev/null"); }

    std::string Base() const { return "tmux -S " + Quoted(socket_) + " -f /dev/null"; }

    void Start(const std::string& directory, const std::string& command, int width = 80,
               int height = 25) const {
        // A shell stays after the program so that what it printed last and
        // its exit status can be read.
        const std::string shell = command + "; status=$?; echo; echo \"exit status $status\"; exec sleep 600";
        Output(Base() + " new-session -d -x " + std::to_string(width) + " -y " + std::to_string(height) +
               " -c " + Quoted(directory) + " " + Quoted(shell));
    }
    void Resize(int width, int height) const {
        Output(Base() + " resize-window -t 0 -x " + std::to_string(width) + " -y " + std::to_string(height));
    }
    // The pane's text with its attributes as escape sequences.
    std::string WithAttributes() const { return Output(Base() + " capture-pane -e -p -t 0"); }
    bool Shows(const std::string& text) const;
    // True once the program has ended; its status then is Status().
    bool Ended() const;
    int Status() const;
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

    // Polls until the condition holds; false if it never does within a
    // minute (a cap for a machine under load, not a measure of speed).
    static bool WaitFor(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return condition();
    }

  private:
    TemporaryDirectory directory_{"fsconfig-tmux"};
    std::string socket_;
};

inline std::vector<uint8_t> Bytes(const auto& record) {
    const auto* p = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(p, p + sizeof record);
}

inline std::string Dump(const Tmux& tmux) {
    std::string out;
    for (const auto& row : tmux.Screen()) {
        for (char32_t ch : row) out += ch < 0x80 ? static_cast<char>(ch) : '#';
        out += '\n';
    }
    return out;
}

inline bool Tmux::Shows(const std::string& text) const {
    // Lines the terminal wrapped are joined again.
    return Dump(*this).find(text) != std::string::npos ||
           Output(Base() + " capture-pane -J -p -t 0").find(text) != std::string::npos;
}

inline bool Tmux::Ended() const {
    return Status() >= 0;
}

// The number the shell printed after the program, or -1 while it has not.
inline int Tmux::Status() const {
    const std::string screen = Dump(*this);
    const size_t at = screen.rfind("exit status ");
    if (at == std::string::npos || at + 12 >= screen.size() ||
        std::isdigit(static_cast<unsigned char>(screen[at + 12])) == 0)
        return -1;
    return std::atoi(screen.c_str() + at + 12);
}

inline bool HaveTmux() {
    return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

}  // namespace tmuxtest
