// The game directory of a turn, from the program's first argument.
#include "turn/Environment.h"

#include "core/CommandLine.h"

GameFiles TurnGameFiles(const Environment& env, const std::string& gameArgument) {
    return GameFiles(env.fileSystem, env.currentDirectory, gameArgument, GamePathFromArgument(gameArgument));
}
