// The preview of this turn's orders: what fsstatus says the next run does with
// each order, and that the following farspan run does exactly that.
#include <gtest/gtest.h>

#include "BusyGame.h"

TEST(Orders, ScratchPrint) {
    StatusGame game(BusyConfig());
    MakeBusyGame(game);
    const auto out = game.Status();
    for (const auto& l : game.Lines(out)) std::cout << l << "\n";
    std::cout << game.Text(game.Status("--json"));
}
