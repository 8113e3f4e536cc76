// farspan: the turn processor a game host runs after each host run.
#include "core/CommandLine.h"
#include "main/Phases.h"
#include "main/Usage.h"
#include "platform/Path.h"
#include "platform/System.h"

int main(int argc, char** argv) {
    if (const auto status = AnswerUsageRequest(Program::Farspan, argc, argv)) return *status;
    Environment env{CurrentDirectory(), ConsoleWriteLine, nullptr, FreeMemoryBytes()};
    return RunTurn(env, JoinArguments(argc, argv), FarspanPhases());
}
