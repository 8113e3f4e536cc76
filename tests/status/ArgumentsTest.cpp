// The command line: --help and --version, and bad arguments (status 2).
#include <gtest/gtest.h>

#include "StatusGame.h"

TEST(Arguments, HelpAndVersionAnswerAndEndWithZero) {
    // --help starts with the usage line and names the three options;
    // --version prints the name and 2.00.
    StatusGame game;
    const auto help = game.Status("--help", true);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.text.rfind("Usage: fsstatus [--player N] [--json] [--svg FILE] [GAMEDIR]\n", 0), 0u)
        << help.text;
    const auto version = game.Status("--version", true);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.text, "fsstatus 2.00\n");
}

TEST(Arguments, BadArgumentsEndWithTwoAndSayWhy) {
    // An unknown option, a player outside 1 to 11, options without their
    // value, two game directories: one line naming the fault, the usage line
    // and one pointing to --help, status 2, before the game is looked at.
    struct Case {
        std::string arguments;
        std::string message;
    };
    const std::string kUsage =
        "\nUsage: fsstatus [--player N] [--json] [--svg FILE] [GAMEDIR]\nTry 'fsstatus --help'.\n";
    const Case cases[] = {
        {"--colour GAME", "fsstatus: unknown option '--colour' (and no directory of that name)" + kUsage},
        {"--player 12 GAME", "fsstatus: --player needs a player number from 1 to 11, not '12'" + kUsage},
        {"--player", "fsstatus: --player needs a player number" + kUsage},
        {"--svg", "fsstatus: --svg needs a file name" + kUsage},
        {"GAME OTHER", "fsstatus: only one game directory, please ('GAME' and 'OTHER')" + kUsage},
    };
    StatusGame game;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const auto out = game.Status(c.arguments, true);
        EXPECT_EQ(out.status, 2);
        EXPECT_EQ(out.text, c.message);
    }
}
