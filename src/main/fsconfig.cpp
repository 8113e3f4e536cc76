// fsconfig: the host's editor for the farspan rules. On a terminal it shows
// its forms; when it ends, one line on standard output says what was saved.
// --show and --set need no screen: they print the rules, or change and save
// them as OK does, for scripts and automatic hosts.
#include <cstdio>
#include <iostream>
#include <new>
#include <string>

#include "config_editor/Editor.h"
#include "config_editor/Headless.h"
#include "core/CommandLine.h"
#include "core/ExitStatus.h"
#include "main/Usage.h"
#include "platform/Path.h"
#include "platform/Process.h"
#include "platform/System.h"
#ifdef _WIN32
#include "tui/ConsoleScreen.h"
using TerminalScreen = ConsoleScreen;
#else
#include "tui/CursesScreen.h"
using TerminalScreen = CursesScreen;
#endif

int main(int argc, char** argv) try {
    PrepareProcess();
    CommandWords words;
    if (const auto status = ReadProgramWords(Program::Fsconfig, ProgramArguments(argc, argv),
                                             SystemFileSystem(), CurrentDirectory(), words))
        return *status;
    // Further plain words are ignored.
    const std::string gameArgument = words.gameDirectory.value_or("");
    // A file size limit reached while saving is a full disk, reported in a box.
    TreatFileSizeLimitAsDiskFull();
    HeadlessRequest request;
    request.baseDirectory = CurrentDirectory();
    request.gameArgument = gameArgument;
    if (words.Has("--show")) return ShowConfiguration(request, std::cout, std::cerr);
    if (words.Has("--set") || words.Has("--new-game")) {
        request.settings = words.All("--set");
        request.newGame = words.Has("--new-game");
        request.yes = words.Has("--yes");
        request.keepAuxHost = words.Has("--no-auxhost");
        request.uniform = TimeSeededUniform();
        return SetConfiguration(request, std::cout, std::cerr);
    }
    std::string error;
    EditorResult result{};
    {
        const auto screen = TerminalScreen::Open(error);
        if (!screen) {
            std::fprintf(stderr, "fsconfig needs a terminal: %s.\n", error.c_str());
            return kStatusBadArgument;
        }
        result = EditConfiguration(*screen, {CurrentDirectory(), gameArgument, TimeSeededUniform()});
    }
    // The terminal is given back first, so the line stays on it once the forms are gone.
    ConsoleWriteText(result.outcome);
    return result.status;
} catch (const std::bad_alloc&) {
    return ReportOutOfMemory(Program::Fsconfig);
}
