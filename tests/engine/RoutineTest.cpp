#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/Engine.h"

namespace {

using Journal = std::vector<std::string>;
using engine::Routine;

// A component whose routines write what they do into one journal, so that each test can
// compare the whole interleaving at once.
class Script : public engine::Component {
  public:
    explicit Script(Journal& journal) : journal_(journal) {}

    Routine Steps(std::string label, int steps) {
        for (int i = 0; i < steps; ++i) {
            journal_.push_back(label + std::to_string(i));
            co_await engine::NextFrame{};
        }
        journal_.push_back(label + ".end");
    }
    Routine WaitGame(float seconds) {
        co_await engine::Seconds{seconds};
        journal_.push_back("game@" + Now());
    }
    Routine WaitReal(float seconds) {
        co_await engine::RealSeconds{seconds};
        journal_.push_back("real@" + Now());
    }
    Routine Child(std::string label) {
        journal_.push_back(label + ".in");
        co_await engine::NextFrame{};
        journal_.push_back(label + ".out");
    }
    Routine Parent() {
        journal_.push_back("parent.before");
        co_await Child("child");
        journal_.push_back("parent.after");
    }
    Routine WaitFlag() {
        co_await engine::Until([this] { return flag; });
        journal_.push_back("until");
        co_await engine::While([this] { return flag; });
        journal_.push_back("while");
    }
    Routine Thrower() {
        co_await engine::NextFrame{};
        throw std::runtime_error("routine failed");
    }
    Routine ThrowingChild() {
        co_await Thrower();
        journal_.push_back("unreachable");
    }
    Routine DestroySelf() {
        journal_.push_back("destroying");
        engine().Destroy(gameObject());
        journal_.push_back("still safe");
        co_await engine::NextFrame{};
        journal_.push_back("resumed after destroy");
    }
    Routine AtEndOfFrame() {
        co_await engine::EndOfFrame{};
        journal_.push_back("eof" + std::to_string(engine().time().frameCount));
    }

    bool flag = false;

  private:
    std::string Now() {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", engine().time().timeAsDouble);
        return text;
    }
    Journal& journal_;
};

struct RoutineTest : ::testing::Test {
    Journal journal;  // outlives the engine, whose teardown still writes to it
    engine::Engine engine;
    engine::GameObject& object = engine.CreateObject("Runner");
    Script& script = object.AddComponent<Script>(journal);
};

TEST_F(RoutineTest, FirstStepRunsBeforeStartReturns) {
    script.StartRoutine("Steps", script.Steps("a", 2));
    EXPECT_EQ(journal, (Journal{"a0"}));
    engine.StepFrames(1);
    EXPECT_EQ(journal, (Journal{"a0", "a1"}));
    engine.StepFrames(5);
    EXPECT_EQ(journal, (Journal{"a0", "a1", "a.end"}));
    EXPECT_FALSE(script.IsRoutineRunning("Steps"));
}

TEST_F(RoutineTest, StopByNameStopsEveryInstanceOfThatNameOnly) {
    script.StartRoutine("Loop", script.Steps("x", 100));
    script.StartRoutine("Loop", script.Steps("y", 100));
    script.StartRoutine("Other", script.Steps("z", 100));
    script.StopRoutine("Loop");
    journal.clear();
    engine.StepFrames(1);
    EXPECT_EQ(journal, (Journal{"z1"}));
    EXPECT_FALSE(script.IsRoutineRunning("Loop"));
    EXPECT_TRUE(script.IsRoutineRunning("Other"));
}

TEST_F(RoutineTest, RoutinesEndWhenTheirObjectIsDeactivatedOrDestroyed) {
    script.StartRoutine("Loop", script.Steps("x", 100));
    object.SetActive(false);
    object.SetActive(true);
    journal.clear();
    engine.StepFrames(3);
    EXPECT_TRUE(journal.empty()) << "reactivation does not bring a stopped routine back";

    script.StartRoutine("Loop", script.Steps("y", 100));
    engine.Destroy(object);
    journal.clear();
    engine.StepFrames(3);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, DisablingTheComponentLeavesItsRoutinesRunning) {
    script.StartRoutine("Loop", script.Steps("x", 3));
    script.SetEnabled(false);
    engine.StepFrames(5);
    EXPECT_EQ(journal.back(), "x.end");
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectRunsNothingAndLogs) {
    enginetest::LogCapture log;
    object.SetActive(false);
    EXPECT_EQ(script.StartRoutine("Steps", script.Steps("a", 1)), 0u);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'Runner' is inactive"));
}

TEST_F(RoutineTest, GameTimeWaitsPauseWithTimeScaleRealTimeWaitsDoNot) {
    engine.time().timeScale = 0.0f;
    script.StartRoutine(script.WaitGame(0.5f));
    script.StartRoutine(script.WaitReal(0.5f));
    engine.StepSeconds(1.0);
    EXPECT_EQ(journal, (Journal{"real@0.00"}));
    engine.time().timeScale = 1.0f;
    engine.StepSeconds(0.5);
    EXPECT_EQ(journal, (Journal{"real@0.00", "game@0.50"}));
}

TEST_F(RoutineTest, SecondsEndOnTheFirstFrameAtOrPastTheDeadline) {
    // Thirty steps of 1/30 s add up to just under 1 s in floating point; the wait still ends.
    engine.targetFrameRate = 30;
    script.StartRoutine(script.WaitGame(1.0f));
    engine.StepFrames(29);
    EXPECT_TRUE(journal.empty());
    engine.StepFrames(1);
    EXPECT_EQ(journal, (Journal{"game@1.00"}));
}

TEST_F(RoutineTest, AZeroWaitStillWaitsForTheNextFrame) {
    script.StartRoutine(script.WaitGame(0.0f));
    EXPECT_TRUE(journal.empty());
    engine.StepFrames(1);
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(RoutineTest, NestedRoutineRunsInsideItsParentAndStopsWithIt) {
    script.StartRoutine("Parent", script.Parent());
    EXPECT_EQ(journal, (Journal{"parent.before", "child.in"}));
    engine.StepFrames(1);
    EXPECT_EQ(journal, (Journal{"parent.before", "child.in", "child.out", "parent.after"}));

    journal.clear();
    script.StartRoutine("Parent", script.Parent());
    script.StopRoutine("Parent");
    engine.StepFrames(2);
    EXPECT_EQ(journal, (Journal{"parent.before", "child.in"}));
}

TEST_F(RoutineTest, UntilAndWhileFollowTheirPredicate) {
    script.StartRoutine(script.WaitFlag());
    engine.StepFrames(3);
    EXPECT_TRUE(journal.empty());
    script.flag = true;
    engine.StepFrames(1);
    EXPECT_EQ(journal, (Journal{"until"}));
    engine.StepFrames(3);
    script.flag = false;
    engine.StepFrames(1);
    EXPECT_EQ(journal, (Journal{"until", "while"}));
}

TEST_F(RoutineTest, UntilAlreadyTrueGoesOnAtOnce) {
    script.flag = true;
    script.StartRoutine(script.WaitFlag());
    EXPECT_EQ(journal, (Journal{"until"}));
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndIsLogged) {
    enginetest::LogCapture log;
    script.StartRoutine("Bad", script.ThrowingChild());
    engine.StepFrames(2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, "routine failed"));
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(script.IsRoutineRunning("Bad"));
}

TEST_F(RoutineTest, DestroyingItsOwnObjectFromARoutineIsSafe) {
    script.StartRoutine(script.DestroySelf());
    engine.StepFrames(2);
    EXPECT_EQ(journal, (Journal{"destroying", "still safe"}));
    EXPECT_EQ(engine.Find("Runner"), nullptr);
}

TEST_F(RoutineTest, EndOfFrameResumesAfterTheFrameIsDrawn) {
    int renders = 0;
    engine.render = [&](engine::Engine&) {
        ++renders;
        journal.push_back("render" + std::to_string(engine.time().frameCount));
    };
    script.StartRoutine(script.AtEndOfFrame());
    engine.StepFrames(2);
    EXPECT_EQ(journal, (Journal{"render1", "eof1", "render2"}));
}

TEST_F(RoutineTest, RoutinesResumeInStartOrder) {
    script.StartRoutine(script.Steps("a", 2));
    script.StartRoutine(script.Steps("b", 2));
    engine.StepFrames(2);
    EXPECT_EQ(journal, (Journal{"a0", "b0", "a1", "b1", "a.end", "b.end"}));
}

}  // namespace
