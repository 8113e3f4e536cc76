// farspan: the turn processor a game host runs after each host run.
#include "core/CommandLine.h"
#include "main/Phases.h"
#include "platform/Path.h"
#include "platform/System.h"

int main(int argc, char** argv) {
    Environment env{CurrentDirectory(), ConsoleWriteLine, nullptr, FreeMemoryBytes()};
    return RunTurn(env, JoinArguments(argc, argv), FarspanPhases());
}
