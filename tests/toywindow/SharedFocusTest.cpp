/*
 * Checks how focus events of two windows are merged into one focus for the app. Each event is fed
 * to SharedFocus in order, and its verdict says whether the app hears of it, it is swallowed, or
 * it belongs to another window.
 */
#include <gtest/gtest.h>

#include <vector>

#include "toywindow/SharedFocus.h"

namespace toywindowtest {
namespace {

using toywindow::SharedFocus;
using Verdict = SharedFocus::Verdict;

constexpr std::uint32_t kApp = 1;
constexpr std::uint32_t kToy = 2;
constexpr std::uint32_t kStranger = 9;
constexpr std::uint32_t kNobody = 0;

struct Step {
    bool gained;
    std::uint32_t window;
    // For a loss this is the window that gets the focus next, which tells a move between the two
    // windows from a real departure.
    std::uint32_t nextFocus;
};

// One SharedFocus takes all the steps, because a verdict depends on the events before it.
std::vector<Verdict> Verdicts(const std::vector<Step>& steps) {
    SharedFocus focus(kApp, kToy);
    std::vector<Verdict> verdicts;
    for (const Step& s : steps)
        verdicts.push_back(focus.OnFocusEvent(s.gained, s.window, s.nextFocus));
    return verdicts;
}

TEST(SharedFocus, MovingBetweenTheTwoWindowsIsNoChangeForTheApp) {
    EXPECT_EQ(Verdicts({{true, kApp, kApp},
                        {false, kApp, kToy},
                        {true, kToy, kToy},
                        {false, kToy, kApp},
                        {true, kApp, kApp}}),
              (std::vector<Verdict>{Verdict::ForApp, Verdict::Drop, Verdict::Drop, Verdict::Drop,
                                    Verdict::Drop}));
}

TEST(SharedFocus, TheNewWindowMayHearOfItsFocusFirst) {
    // The late loss names the toy's window as next, so it is dropped although the gain came first.
    EXPECT_EQ(Verdicts({{true, kApp, kApp}, {true, kToy, kToy}, {false, kApp, kToy}}),
              (std::vector<Verdict>{Verdict::ForApp, Verdict::Drop, Verdict::Drop}));
}

TEST(SharedFocus, LeavingBothAndComingBackThroughEitherIsALossAndAGain) {
    EXPECT_EQ(Verdicts({{true, kApp, kApp},
                        {false, kApp, kToy},
                        {true, kToy, kToy},
                        {false, kToy, kNobody},
                        {true, kToy, kToy},
                        {false, kToy, kStranger},
                        {true, kApp, kApp}}),
              (std::vector<Verdict>{Verdict::ForApp, Verdict::Drop, Verdict::Drop, Verdict::ForApp,
                                    Verdict::ForApp, Verdict::ForApp, Verdict::ForApp}));
}

TEST(SharedFocus, OtherWindowsAreNotItsBusiness) {
    // NotOurs differs from Drop: Drop is for the two known windows.
    EXPECT_EQ(Verdicts({{true, kStranger, kStranger}, {false, kNobody, kNobody}}),
              (std::vector<Verdict>{Verdict::NotOurs, Verdict::NotOurs}));
}

TEST(SharedFocus, ALossBeforeAnyGainIsNotPassedOn) {
    SharedFocus focus(kApp, kToy);
    EXPECT_EQ(focus.OnFocusEvent(false, kApp, kNobody), Verdict::Drop);
    EXPECT_FALSE(focus.appFocused());
    // The dropped loss left the state unfocused, so this first gain is passed on.
    EXPECT_EQ(focus.OnFocusEvent(true, kToy, kToy), Verdict::ForApp);
    EXPECT_TRUE(focus.appFocused());
}

}  // namespace
}  // namespace toywindowtest
