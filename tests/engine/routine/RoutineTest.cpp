/*
 * Drives routines by hand, one simulated frame at a time, and checks when their steps run.
 * Starting a routine runs it up to its first wait; after that, each Frame moves the clock and then
 * ticks the runner, which resumes whatever is due. Steps write to a journal, so the tests compare
 * order as well as timing.
 */
#include "engine/routine/Routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/time/Time.h"
#include "support/WorldTest.h"

namespace engine {
namespace {

class RoutineTest : public winery::test::WorldTest {
protected:
    RoutineRunner runner;
    std::vector<std::string> journal;

    // The clock must move before the tick, because timed waits are judged against the new time.
    // The default step is 0.1 s.
    void Frame(float dt = 0.1f) {
        Time::BeginFrame(dt);
        runner.Tick();
    }
};

TEST_F(RoutineTest, TheFirstStepRunsAtStartAndLaterStepsWaitTheirTurn) {
    // A coroutine lambda reads its captures through the closure object, so `body` is a named local
    // that stays alive while its steps run.
    auto body = [this]() -> Routine {
        journal.push_back("step1");
        co_await NextFrame{};
        journal.push_back("step2");
        co_await WaitSeconds{0.25};
        journal.push_back("step3");
    };
    const RoutineHandle h = runner.Start(body());
    EXPECT_EQ(journal, std::vector<std::string>{"step1"});
    Frame();  // next frame
    EXPECT_EQ(journal.size(), 2u);
    Frame();
    Frame();  // 0.2 s of the 0.25 s wait
    EXPECT_EQ(journal.size(), 2u);
    // The wait began in the first frame, so this third frame after it brings the elapsed time to
    // 0.3 s, past the 0.25 s asked for. A wait ends on the first frame that reaches its time, not
    // at the exact moment.
    Frame();
    EXPECT_EQ(journal.back(), "step3");
    EXPECT_FALSE(runner.IsRunning(h));
    EXPECT_EQ(runner.Count(), 0u);
}

TEST_F(RoutineTest, WaitingUsesScaledGameTime) {
    // At scale 2, each 0.1 s frame counts as 0.2 s, so the 1 s wait ends on the fifth frame
    // instead of the tenth.
    Time::SetTimeScale(2.0f);
    auto body = [this]() -> Routine {
        co_await WaitSeconds{1.0};
        journal.push_back("done");
    };
    runner.Start(body());
    for (int i = 0; i < 4; ++i) Frame(0.1f);  // 0.8 s of game time
    EXPECT_TRUE(journal.empty());
    Frame(0.1f);
    EXPECT_EQ(journal, std::vector<std::string>{"done"});
}

TEST_F(RoutineTest, AwaitingARoutineResumesAfterItEnds) {
    auto child = [this]() -> Routine {
        journal.push_back("child1");
        co_await NextFrame{};
        journal.push_back("child2");
    };
    auto parent = [this, child]() -> Routine {
        journal.push_back("parent1");
        co_await child();
        journal.push_back("parent2");
    };
    runner.Start(parent());
    // The awaited child runs its first step at once, within the same Start call, and needs no
    // frame of its own.
    EXPECT_EQ(journal, (std::vector<std::string>{"parent1", "child1"}));
    Frame();
    // Two frames are run before checking, so the test fixes the order child2, parent2 but not
    // whether the parent resumes in the same frame or the next.
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"parent1", "child1", "child2", "parent2"}));
}

TEST_F(RoutineTest, AStoppedRoutineNeverRunsItsRemainingSteps) {
    // Captured by reference because the handle exists only once Start returns. Step "a" runs
    // before that assignment, so the routine may use the handle only after its first wait.
    RoutineHandle self;
    auto body = [this, &self]() -> Routine {
        journal.push_back("a");
        co_await NextFrame{};
        journal.push_back("b");
        runner.Stop(self);  // stopping itself takes effect at its next wait
        co_await NextFrame{};
        journal.push_back("never");
    };
    self = runner.Start(body());
    const RoutineHandle other = runner.Start([this]() -> Routine {
        co_await NextFrame{};
        journal.push_back("other");
    }());
    // Stopped before any frame has run, this routine does not get past its first wait.
    runner.Stop(other);
    Frame();
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(runner.Count(), 0u);
}

TEST_F(RoutineTest, AFailingStepIsLoggedAndEndsOnlyThatRoutine) {
    // Neither lambda captures anything, so the temporary closures may go away while their routines
    // carry on.
    runner.Start([]() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }());
    const RoutineHandle ok = runner.Start([]() -> Routine {
        for (;;) co_await NextFrame{};
    }());
    // The exception must not leave the tick: it is logged with its message, the failed routine is
    // dropped, and the endless one stays as the only routine counted.
    Frame();
    EXPECT_TRUE(Logs().Contains("Routine failed: boom"));
    EXPECT_TRUE(runner.IsRunning(ok));
    EXPECT_EQ(runner.Count(), 1u);
}

}  // namespace
}  // namespace engine
