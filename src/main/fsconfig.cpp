// fsconfig: the host's editor for the farspan rules.
#include <cstdio>

#include "config_editor/Editor.h"
#include "core/CommandLine.h"
#include "main/Usage.h"
#include "platform/Path.h"
#include "platform/Process.h"
#include "platform/System.h"
#include "tui/CursesScreen.h"

int main(int argc, char** argv) {
    PrepareProcess();
    if (const auto status = AnswerUsageRequest(Program::Fsconfig, argc, argv)) return *status;
    // A file size limit reached while saving is a full disk, reported in a box.
    TreatFileSizeLimitAsDiskFull();
    std::string error;
    const auto screen = CursesScreen::Open(error);
    if (!screen) {
        std::fprintf(stderr, "fsconfig: %s\n", error.c_str());
        return 1;
    }
    return RunEditor(*screen, {CurrentDirectory(), JoinArguments(argc, argv), TimeSeededUniform()});
}
