/*
 * Checks the size of the pulsing answer buttons and the colours of the light bars as plain
 * functions, with no scene and no toy. The pulse keeps its phase and elapsed time in variables of
 * the caller, which are handed back in on each frame, while a bar's colour follows from its
 * arguments alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/HotAndColdControllerLights.h"
#include "games/HotAndColdControllerPulse.h"

namespace {

using kelvan::AdvanceButtonPulse;
using kelvan::HotAndColdBarColor;
using kelvan::LIGHT_COLOR;
using kelvan::PulsingState;

// Frames of 1/16 s: the half period of 0.5 s is exactly eight of them.
constexpr float kFrame = 1.0f / 16.0f;

// Frames count from the start of one pulse that runs on from row to row, so the rows must be in
// rising order.
struct PulseStep {
    int frame;  // frames since the pulse started
    float scale;
    PulsingState state;  // the phase after that frame
};

TEST(HotAndColdButtonPulse, GrowsToATenthLargerAndBackOncePerSecond) {
    // The scale moves in a straight line: 0.1 over eight frames is 0.0125 a frame. Frame 8 reaches
    // 1.1 and already reports the next phase, and frame 9 is back at 1.0875.
    const std::vector<PulseStep> steps = {
        {1, 1.0125f, PulsingState::Enlarging}, {4, 1.05f, PulsingState::Enlarging},
        {8, 1.1f, PulsingState::Shrinking},    {9, 1.0875f, PulsingState::Shrinking},
        {12, 1.05f, PulsingState::Shrinking},  {16, 1.0f, PulsingState::Enlarging},
        {20, 1.05f, PulsingState::Enlarging},  {24, 1.1f, PulsingState::Shrinking},
        {32, 1.0f, PulsingState::Enlarging},
    };
    PulsingState state = PulsingState::Enlarging;
    float elapsed = 0.0f;
    int frame = 0;
    for (const PulseStep& step : steps) {
        float scale = 0.0f;
        while (frame < step.frame) {
            scale = AdvanceButtonPulse(state, elapsed, kFrame, 1.1f, 1.0f);
            ++frame;
        }
        EXPECT_NEAR(scale, step.scale, 1e-5f) << "frame " << step.frame;
        EXPECT_EQ(state, step.state) << "frame " << step.frame;
    }
}

TEST(HotAndColdButtonPulse, AStoppedPulseKeepsTheButtonsAtTheirSize) {
    PulsingState state = PulsingState::NotPulsing;
    float elapsed = 0.0f;
    for (int frame = 0; frame < 20; ++frame)
        EXPECT_EQ(AdvanceButtonPulse(state, elapsed, kFrame, 1.1f, 1.0f), 1.0f);
    EXPECT_EQ(state, PulsingState::NotPulsing);
    // The elapsed time stands still too, so a pulse begun later would start from its beginning.
    EXPECT_EQ(elapsed, 0.0f);
}

TEST(HotAndColdButtonPulse, ALongFrameHoldsTheBlendAtItsEnd) {
    PulsingState state = PulsingState::Enlarging;
    float elapsed = 0.0f;
    // Two seconds would cover four half periods, but one call ends just one phase. The time left
    // over is dropped, not carried into the next.
    EXPECT_FLOAT_EQ(AdvanceButtonPulse(state, elapsed, 2.0f, 1.1f, 1.0f), 1.1f);
    EXPECT_EQ(state, PulsingState::Shrinking);
    EXPECT_EQ(elapsed, 0.0f);
}

struct BarCase {
    LIGHT_COLOR mode;
    bool phase;
    std::string left;   // bars 0..3 of the hot column
    std::string right;  // bars 0..3 of the cold column
};

// The letters stand in the order of the enumeration's values, off, red, green, blue, so the string
// has to follow any change there.
char Letter(LIGHT_COLOR color) {
    return "ORGB"[static_cast<int>(color)];
}

// Green lights the even bars in one phase and the odd ones in the other, alike in both columns.
// Red and blue must give the same letters in both phases.
TEST(HotAndColdLightBars, EachAnswerLightsItsOwnColumnSteadilyAndGreenBlinks) {
    const std::vector<BarCase> cases = {
        {LIGHT_COLOR::GREEN, true, "GOGO", "GOGO"}, {LIGHT_COLOR::GREEN, false, "OGOG", "OGOG"},
        {LIGHT_COLOR::RED, true, "RRRR", "OOOO"},   {LIGHT_COLOR::RED, false, "RRRR", "OOOO"},
        {LIGHT_COLOR::BLUE, true, "OOOO", "BBBB"},  {LIGHT_COLOR::BLUE, false, "OOOO", "BBBB"},
        {LIGHT_COLOR::OFF, true, "OOOO", "OOOO"},   {LIGHT_COLOR::OFF, false, "OOOO", "OOOO"},
    };
    for (const BarCase& c : cases) {
        std::string left, right;
        for (int i = 0; i < 4; ++i) {
            left += Letter(HotAndColdBarColor(c.mode, true, i, c.phase));
            right += Letter(HotAndColdBarColor(c.mode, false, i, c.phase));
        }
        EXPECT_EQ(left, c.left) << "mode " << static_cast<int>(c.mode) << " phase " << c.phase;
        EXPECT_EQ(right, c.right) << "mode " << static_cast<int>(c.mode) << " phase " << c.phase;
    }
}

}  // namespace
