#include "toylink/LinkSubscription.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "LinkFixture.h"

namespace {

using kelvan::BLEManager;
using kelvan::LinkSubscription;
using toylinktest::LinkFixture;

struct LinkSubscriptionTest : LinkFixture {
    std::vector<int> heard;
    LinkSubscription<std::uint8_t> battery{&BLEManager::OnBatteryLevelReceived};

    void Listen(int tag) {
        battery.Subscribe(link,
                          [this, tag](std::uint8_t level) { heard.push_back(tag * 1000 + level); });
    }
};

TEST_F(LinkSubscriptionTest, HearsTheEventUntilReset) {
    Listen(1);
    EXPECT_TRUE(battery.active());
    link->OnBatteryLevelReceived.Raise(40);
    battery.Reset();
    EXPECT_FALSE(battery.active());
    link->OnBatteryLevelReceived.Raise(50);
    EXPECT_EQ(heard, std::vector<int>{1040});
    EXPECT_FALSE(link->OnBatteryLevelReceived.HasListeners());
}

TEST_F(LinkSubscriptionTest, SubscribingAgainReplacesTheHandler) {
    Listen(1);
    Listen(2);
    link->OnBatteryLevelReceived.Raise(7);
    EXPECT_EQ(heard, std::vector<int>{2007});
}

TEST_F(LinkSubscriptionTest, LeavesTheEventWhenItGoesAway) {
    {
        LinkSubscription<std::uint8_t> scoped{&BLEManager::OnBatteryLevelReceived};
        scoped.Subscribe(link, [this](std::uint8_t level) { heard.push_back(level); });
        EXPECT_TRUE(link->OnBatteryLevelReceived.HasListeners());
    }
    EXPECT_FALSE(link->OnBatteryLevelReceived.HasListeners());
    link->OnBatteryLevelReceived.Raise(9);
    EXPECT_TRUE(heard.empty());
}

TEST_F(LinkSubscriptionTest, ALinkThatWentFirstOrNoneAtAllIsNoSubscription) {
    Listen(1);
    engine.Destroy(link->gameObject());
    engine.StepFrames(1);
    EXPECT_FALSE(battery.active());
    battery.Reset();

    battery.Subscribe(nullptr, [this](std::uint8_t level) { heard.push_back(level); });
    EXPECT_FALSE(battery.active());
    EXPECT_TRUE(heard.empty());
}

}  // namespace
