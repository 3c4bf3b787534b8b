#pragma once

#include <array>
#include <string>

// How long the player has to answer, by streak, and how the answer clock shows the time left.
namespace kelvan::AnswerClock {

// Seconds to answer, by the current streak of right answers (index = streak, capped at 10).
inline constexpr std::array<float, 11> countDownTimes{
    5.0f, 4.75f, 4.513f, 4.287f, 4.073f, 3.869f, 3.676f, 3.492f, 3.317f, 3.151f, 3.0f};

// The answer time for a streak; a negative streak counts as none.
float AnswerTime(int streak);

// The three labels of the clock: minutes, seconds and hundredths, two digits each.
struct Labels {
    std::string minutes;
    std::string seconds;
    std::string hundredths;
    friend bool operator==(const Labels&, const Labels&) = default;
};

// The clock's labels for the seconds left; a negative time shows as 0.
Labels Show(float secondsLeft);
// What the clock shows while no answer is awaited.
Labels Idle();

}  // namespace kelvan::AnswerClock
