// fsconfig: the host's editor for the farspan rules. It needs a terminal;
// when it ends, one line on standard output says what was saved.
#include <cstdio>
#include <new>
#include <string>

#include "config_editor/Editor.h"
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
    if (const auto status = AnswerUsageRequest(Program::Fsconfig, argc, argv)) return *status;
    const std::string gameArgument = FirstProgramArgument(argc, argv);
    if (const std::string error =
            DashWordError(Program::Fsconfig, gameArgument, SystemFileSystem(), CurrentDirectory());
        !error.empty())
        return RefuseArgument(Program::Fsconfig, error);
    // A file size limit reached while saving is a full disk, reported in a box.
    TreatFileSizeLimitAsDiskFull();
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
