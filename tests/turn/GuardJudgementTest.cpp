// The guard's judgement of the last run as an event of the run: what a
// listener hears of it, with the undo's check only when it asks.
#include <gtest/gtest.h>

#include "main/Phases.h"
#include "support/BusyGame.h"
#include "support/GameDir.h"
#include "support/TestCase.h"
#include "turn/Driver.h"

namespace {

class JudgementHeard : public TurnListener {
  public:
    explicit JudgementHeard(bool asks) : asks_(asks) {}
    void Heard(const TurnEvent& event) override {
        if (const auto* judged = std::get_if<TurnJudged>(&event)) heard.push_back(*judged);
    }
    bool AsksTheUndo() const override { return asks_; }
    std::vector<TurnJudged> heard;

  private:
    bool asks_;
};

struct Heard {
    int status = 0;
    std::vector<TurnJudged> judged;
};

Heard RunHeard(const GameDir& g, const std::vector<float>& randoms, bool asks) {
    g.CloseFiles();
    JudgementHeard listener(asks);
    ScriptedRandom random(randoms);
    Environment env{g.Root(), [](const std::string&) {}, &random, 123456};
    env.listener = &listener;
    Heard out;
    out.status = ProcessTurn(env, g.GamePath(), FarspanPhases());
    out.judged = listener.heard;
    return out;
}

enum class Before { Nothing, ARun, ARunThenTheHost };

}  // namespace

TEST(GuardJudgement, TheGuardTellsItsJudgementOnceAndTheUndosCheckToAListenerThatAsks) {
    // No run before: nothing to refuse or take back. After a run: the turn
    // refused, the run can be taken back. After the host has changed
    // SHIP.HST (no stamp to tell): a new turn, and no undo any more.
    struct In {
        Before before;
        bool asks;
    };
    struct Out {
        TurnJudgement::Verdict verdict;
        bool undoHeard;
        UndoCheck::Verdict undo;  // when heard
        int status;
    };
    using V = TurnJudgement::Verdict;
    using U = UndoCheck::Verdict;
    const TestCase<In, Out> cases[] = {
        {{Before::Nothing, true}, {V::NoRecord, true, U::NoRun, 0}},
        {{Before::Nothing, false}, {V::NoRecord, false, U::NoRun, 0}},
        {{Before::ARun, true}, {V::AsLeft, true, U::CanTakeBack, 0}},
        {{Before::ARun, false}, {V::AsLeft, false, U::NoRun, 0}},
        {{Before::ARunThenTheHost, true}, {V::FilesChanged, true, U::HostHasRun, 0}},
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        BusyGame busy;
        const GameDir& g = busy.g;
        if (c.input.before != Before::Nothing) {
            ASSERT_EQ(g.RunFarspan(busy.randoms).exitStatus, 0);
        }
        if (c.input.before == Before::ARunThenTheHost) GameDir::WriteBytes(g.InGame("PDATA.HST"), {});
        const Heard run = RunHeard(g, busy.randoms, c.input.asks);
        EXPECT_EQ(run.status, c.expected.status);
        ASSERT_EQ(run.judged.size(), 1u);
        EXPECT_EQ(run.judged[0].judgement.verdict, c.expected.verdict);
        ASSERT_EQ(run.judged[0].undo.has_value(), c.expected.undoHeard);
        if (c.expected.undoHeard) {
            EXPECT_EQ(run.judged[0].undo->verdict, c.expected.undo);
        }
    }
}

TEST(GuardJudgement, ARunThatStopsBeforeItsGuardTellsNoJudgement) {
    // FSCONFIG.HST missing: the run stops at its configuration, before the guard.
    GameDir g;
    const Heard run = RunHeard(g, {}, true);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.judged.empty());
}
