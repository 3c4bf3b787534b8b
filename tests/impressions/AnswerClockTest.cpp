#include <gtest/gtest.h>

#include <string>

#include "ImpressionsFixture.h"
#include "engine/ui/Text.h"
#include "impressions/AnswerClock.h"

namespace impressionstest {
namespace {

namespace AnswerClock = kelvan::AnswerClock;

struct StreakCase {
    int streak;
    float seconds;
};

class AnswerTimes : public ::testing::TestWithParam<StreakCase> {};

TEST_P(AnswerTimes, ShrinkWithTheStreakDownToThreeSeconds) {
    EXPECT_FLOAT_EQ(AnswerClock::AnswerTime(GetParam().streak), GetParam().seconds);
}

INSTANTIATE_TEST_SUITE_P(ByStreak, AnswerTimes,
                         ::testing::Values(StreakCase{0, 5.0f}, StreakCase{1, 4.75f},
                                           StreakCase{4, 4.073f}, StreakCase{9, 3.151f},
                                           StreakCase{10, 3.0f}, StreakCase{11, 3.0f},
                                           StreakCase{250, 3.0f}, StreakCase{-1, 5.0f}));

struct LabelCase {
    float seconds;
    AnswerClock::Labels shown;
};

class ClockLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(ClockLabels, ShowMinutesSecondsAndHundredthsAsTwoDigitsEach) {
    const AnswerClock::Labels labels = AnswerClock::Show(GetParam().seconds);
    EXPECT_EQ(labels.minutes, GetParam().shown.minutes);
    EXPECT_EQ(labels.seconds, GetParam().shown.seconds);
    EXPECT_EQ(labels.hundredths, GetParam().shown.hundredths);
}

INSTANTIATE_TEST_SUITE_P(
    ByTimeLeft, ClockLabels,
    ::testing::Values(LabelCase{4.073f, {"00", "04", "07"}}, LabelCase{5.0f, {"00", "05", "00"}},
                      LabelCase{3.999f, {"00", "03", "99"}}, LabelCase{0.009f, {"00", "00", "00"}},
                      LabelCase{0.0f, {"00", "00", "00"}}, LabelCase{-1.0f, {"00", "00", "00"}},
                      LabelCase{61.5f, {"01", "01", "50"}}));

struct SceneClock : ImpressionsFixture {
    std::string Shown() {
        auto text = [this](const char* name) {
            return engine.Find(name)->GetComponent<engine::Text>()->text;
        };
        return text("timerMinutes") + ":" + text("timerSeconds") + ":" + text("timerMilliseconds");
    }
};

TEST_F(SceneClock, ShowsDashesUntilTheOptionsAndThenTheTimeLeft) {
    ASSERT_NO_FATAL_FAILURE(Start());
    engine.StepFrames(1);
    EXPECT_EQ(Shown(), "--:--:--");
    ASSERT_TRUE(StepUntil(State::WaitForSequenceEnd));
    engine.StepFrames(1);
    EXPECT_EQ(Shown(), "--:--:--");
    ASSERT_TRUE(StepUntil(State::WaitForUserSelection));
    // The frame's step comes off first: 4.073 s are left when it has.
    controller->countDownTimer = 4.073f + static_cast<float>(engine.FixedStep());
    engine.StepFrames(1);
    EXPECT_EQ(Shown(), "00:04:07");
}

class SceneAnswerTimes : public ImpressionsFixture,
                         public ::testing::WithParamInterface<StreakCase> {};

TEST_P(SceneAnswerTimes, StartTheClockAtTheStreaksAnswerTime) {
    ASSERT_NO_FATAL_FAILURE(Start());
    controller->gameScore = GetParam().streak;
    ASSERT_TRUE(StepUntil(State::WaitForUserSelection));
    EXPECT_FLOAT_EQ(controller->countDownTimer, GetParam().seconds);
}

INSTANTIATE_TEST_SUITE_P(ByStreak, SceneAnswerTimes,
                         ::testing::Values(StreakCase{0, 5.0f}, StreakCase{4, 4.073f},
                                           StreakCase{10, 3.0f}, StreakCase{14, 3.0f}));

}  // namespace
}  // namespace impressionstest
