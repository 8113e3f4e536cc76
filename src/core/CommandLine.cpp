/*
 * Picks the directory argument and builds its DOS form; the null test precedes std::string, which
 * must not be built from null.
 */
#include "core/CommandLine.h"

std::string GameArgument(int argc, const char* const* argv) {
    return argc > 1 && argv[1] != nullptr ? std::string(argv[1]) : std::string();
}

std::string GamePathFromArgument(const std::string& argument) {
    if (argument.empty()) return "";
    std::string path = argument;
    for (char& c : path) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return path + "\\";
}
