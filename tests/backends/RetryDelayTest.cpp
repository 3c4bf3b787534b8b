#include "backends/desktop/analytics/RetryDelay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using std::chrono::milliseconds;
using ::testing::ElementsAre;

std::vector<long> Waits(backends::RetryDelay& delay, int count) {
    std::vector<long> waits;
    for (int i = 0; i < count; ++i)
        waits.push_back(static_cast<long>(delay.Next().count()));
    return waits;
}

TEST(RetryDelayTest, DoublesAfterEachFailureUpToTheLongest) {
    backends::RetryDelay delay(milliseconds(250), milliseconds(3000));
    EXPECT_THAT(Waits(delay, 7), ElementsAre(250, 500, 1000, 2000, 3000, 3000, 3000));
}

TEST(RetryDelayTest, ASuccessStartsOverFromTheFirst) {
    backends::RetryDelay delay(milliseconds(100), milliseconds(10000));
    Waits(delay, 4);
    delay.Reset();
    EXPECT_THAT(Waits(delay, 2), ElementsAre(100, 200));
}

TEST(RetryDelayTest, NonsenseSettingsStillGiveGrowingPositiveWaits) {
    backends::RetryDelay zero(milliseconds(0), milliseconds(0));
    EXPECT_THAT(Waits(zero, 2), ElementsAre(1, 1));
    backends::RetryDelay inverted(milliseconds(500), milliseconds(100));
    EXPECT_THAT(Waits(inverted, 2), ElementsAre(500, 500));
    backends::RetryDelay huge(milliseconds(1), milliseconds::max());
    for (long wait : Waits(huge, 80))
        EXPECT_GT(wait, 0) << "doubling must never overflow";
}

}  // namespace
