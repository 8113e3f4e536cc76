// The Windows fsstatus.exe under Wine names the game directory as Windows
// does: its text, its JSON and its map's title give the path with backslashes
// only, however the host typed the directory (Wine shows the Linux files on
// drive Z:).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "gamewriter/GameGenerator.h"
#include "gamewriter/TemporaryDirectory.h"

namespace {

// Collects what the command writes to its standard output. A pipe that can't be opened gives an
// empty string and the exit status is dropped, so a failed run shows up only as text the caller
// doesn't find.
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

std::string Backslashed(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// Doubles backslashes and leaves all other characters alone, so Z:\tmp becomes Z:\\tmp.
std::string JsonEscaped(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out;
}

TEST(WindowsPrograms, FsstatusNamesTheGameDirectoryWithBackslashesOnly) {
    TemporaryDirectory dir;
    GenerateGame(1).image.Materialise(dir.String());
    const std::string expected = "Z:" + Backslashed(dir.String()) + "\\GAME";
    const std::string program = std::string("wine ") + FARSPAN_WINDOWS_BUILD_DIR + "/fsstatus.exe";
    // A relative name, either trailing separator and a full path with mixed separators must all
    // lead to the same expected name.
    const std::string typed[] = {"GAME", "GAME/", "GAME\\", "Z:" + dir.String() + "/GAME"};
    for (const std::string& name : typed) {
        SCOPED_TRACE(name);
        const std::string in = "cd '" + dir.String() + "' && " + program + " '" + name + "'";
        const std::string text = Output(in + " 2>/dev/null");
        // The line end belongs to the search text, so a separator left after GAME would fail.
        EXPECT_NE(text.find("Game directory: " + expected + "\r\n"), std::string::npos) << text;
        const std::string json = Output(in + " --json 2>/dev/null");
        EXPECT_NE(json.find("\"directory\": \"" + JsonEscaped(expected) + "\""), std::string::npos) << json;
        // Without this, a run that writes no map would pass on the one left by the previous
        // spelling.
        std::filesystem::remove(dir.Path() / "map.svg");
        Output(in + " --svg map.svg >/dev/null 2>&1");
        std::ifstream map(dir.Path() / "map.svg");
        const std::string svg((std::istreambuf_iterator<char>(map)), std::istreambuf_iterator<char>());
        EXPECT_NE(svg.find("<title>Farspans of " + expected + "</title>"), std::string::npos)
            << svg.substr(0, 400);
    }
}

}  // namespace
