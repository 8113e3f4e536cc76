#include "core/CommandLine.h"

std::vector<std::string> ParseCommandLine(const std::string& commandLine, int maxWords) {
    std::string line = commandLine;
    size_t start = 0;
    while (start < line.size() && line[start] == ' ') ++start;
    line.erase(0, start);
    for (char& c : line) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    std::vector<std::string> words;
    bool inWord = false;
    for (char c : line) {
        if (c == ' ' || c == '\t') {
            inWord = false;
            continue;
        }
        if (!inWord) {
            if (static_cast<int>(words.size()) == maxWords) break;
            words.emplace_back();
            inWord = true;
        }
        words.back() += c;
    }
    return words;
}

std::string JoinArguments(int argc, const char* const* argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}

std::string GamePathFromCommandLine(const std::string& commandLine) {
    const auto words = ParseCommandLine(commandLine, 1);
    if (words.empty()) return "";
    return words[0] + "\\";
}
