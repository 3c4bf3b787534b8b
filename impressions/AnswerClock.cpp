#include "impressions/AnswerClock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kelvan::AnswerClock {

namespace {

std::string TwoDigits(long value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02ld", std::clamp(value, 0L, 99L));
    return text;
}

}  // namespace

float AnswerTime(int streak) {
    const int capped = std::clamp(streak, 0, static_cast<int>(countDownTimes.size()) - 1);
    return countDownTimes[static_cast<std::size_t>(capped)];
}

Labels Show(float secondsLeft) {
    // Whole milliseconds first, as a time span holds them, so 4.073 s (4.07299995 as a float)
    // still reads 07 hundredths.
    const long milliseconds = std::lround(std::max(static_cast<double>(secondsLeft), 0.0) * 1000.0);
    return {TwoDigits(milliseconds / 60000), TwoDigits(milliseconds / 1000 % 60),
            TwoDigits(milliseconds / 10 % 100)};
}

Labels Idle() {
    return {"--", "--", "--"};
}

}  // namespace kelvan::AnswerClock
