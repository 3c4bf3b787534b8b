#include <gtest/gtest.h>

#include "engine/Event.h"

namespace {

TEST(Event, RaisesInSubscriptionOrderWithArguments) {
    engine::Event<int, const std::string&> event;
    std::vector<std::string> calls;
    EXPECT_FALSE(event.HasListeners());
    auto a = event.Subscribe(
        [&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
    auto b = event.Subscribe(
        [&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
    EXPECT_TRUE(event.HasListeners());
    event.Raise(1, "x");
    event.Unsubscribe(a);
    event.Raise(2, "y");
    event.Unsubscribe(b);
    event.Unsubscribe(b);  // twice is harmless
    event.Raise(3, "z");
    EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "b1x", "b2y"}));
    EXPECT_FALSE(event.HasListeners());
}

TEST(Event, ChangesDuringARaiseApplyFromTheNextHandlerOn) {
    engine::Event<> event;
    std::vector<std::string> calls;
    engine::SubscriptionId second = 0, added = 0;
    (void)event.Subscribe([&] {
        calls.push_back("first");
        event.Unsubscribe(second);  // removed before its turn: not called
        if (!added) added = event.Subscribe([&] { calls.push_back("added"); });
    });
    second = event.Subscribe([&] { calls.push_back("second"); });
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "added"}));
}

TEST(Event, AHandlerMayUnsubscribeItselfAndRaiseAgain) {
    engine::Event<int> event;
    std::vector<int> seen;
    engine::SubscriptionId self = 0;
    self = event.Subscribe([&](int n) {
        seen.push_back(n);
        event.Unsubscribe(self);
        if (n == 1) event.Raise(2);
    });
    (void)event.Subscribe([&](int n) { seen.push_back(10 * n); });
    event.Raise(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 20, 10}));
}

TEST(Event, ScopedSubscriptionEndsWithItsScope) {
    engine::Event<> event;
    int calls = 0;
    {
        engine::ScopedSubscription sub(event, [&] { ++calls; });
        event.Raise();
        engine::ScopedSubscription moved = std::move(sub);
        event.Raise();
    }
    event.Raise();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(event.HasListeners());
}

}  // namespace
