/*
 * Works the age check from its date wheels to its Done and Cancel buttons and follows the lock-out
 * after a failed attempt. Show opens the view and hooks up counters for both callbacks, PickDate
 * sets the wheels, and a press on Done then decides by the year of birth. A pass hides the view,
 * stores the birthday and calls back; a failure shows the warning and disables Done for six hours.
 * Time is the fixture's own now, which the tests move by hand, and Restart shows what outlasts the
 * running app.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/core/CoreScreensFixture.h"

namespace age_verification_test {

using core_testing::At;
using Corvax::Core::DateTime;
using Corvax::Core::AgeVerification::UIAgeVerification;

struct AgeVerificationTest : ::testing::Test, core_testing::CoreScreensFixture {
    // Callbacks add up instead of replacing one another, so after several calls on the same
    // service one press may raise a counter by more than one.
    UIAgeVerification& Show(int minimumAge = 18) {
        UIAgeVerification& view = ShowAgeCheck(minimumAge);
        (void)ageService()->view();
        ageService()->SetOnDoneCallback([this] { ++done; });
        ageService()->SetOnCancelCallback([this] { ++cancelled; });
        return view;
    }
    int done = 0;
    int cancelled = 0;
};

struct BirthYearCase {
    int year;
    unsigned month, day;
    bool passes;
};

TEST_F(AgeVerificationTest, AMinimumAgeOf18CountsBirthYearsOnly) {
    // Today is 10 March 2024.
    const BirthYearCase cases[] = {
        {2006, 12, 31, true},  // 18 this year, birthday still to come
        {2006, 1, 1, true},   {2000, 6, 15, true}, {2007, 1, 1, false},  // 17 by years
        {2024, 3, 10, false},
    };
    for (const BirthYearCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                     std::to_string(c.day));
        // A failed case before this one has left Done locked, and the next click would not go
        // through.
        app().ClearLockOut();
        done = 0;
        UIAgeVerification& view = Show(18);
        PickDate(view, c.year, c.month, c.day);
        ASSERT_EQ(view.GetBirthDay(), At(c.year, c.month, c.day));
        ASSERT_TRUE(ui.Click("DoneButton"));
        // Show has run once per case, so the test asks whether done was called at all, not how
        // often.
        EXPECT_EQ(done > 0, c.passes);
        EXPECT_EQ(view.gameObject().activeSelf(), !c.passes) << "a pass hides the check";
        EXPECT_EQ(app().IsLockedOut(), !c.passes);
        EXPECT_EQ(view.textAgeWarning->activeSelf(), !c.passes);
        EXPECT_EQ(DoneEnabled(view), c.passes);
        if (c.passes)
            EXPECT_EQ(app().GetUserBirthDay(), At(c.year, c.month, c.day));
        else
            EXPECT_EQ(app().GetUserBirthDay(), now) << "a failed attempt clears the age";
    }
}

TEST_F(AgeVerificationTest, TheLockOutKeepsDoneDisabledForSixHoursAlsoAfterARestart) {
    UIAgeVerification& view = Show(18);
    PickDate(view, 2010, 5, 5);
    ASSERT_TRUE(ui.Click("DoneButton"));
    ASSERT_TRUE(app().IsLockedOut());

    // The lock-out began with the click above, so this is one minute short of its six hours.
    now += std::chrono::hours{5} + std::chrono::minutes{59};
    Restart();
    // Each restart is followed by a new Show, and the view from before it is not used again.
    UIAgeVerification& again = Show(18);
    EXPECT_FALSE(DoneEnabled(again)) << "still locked out after the restart";
    EXPECT_FALSE(again.textAgeWarning->activeSelf()) << "each showing starts without the warning";
    PickDate(again, 1990, 1, 1);
    EXPECT_FALSE(ui.Click("DoneButton")) << "Done takes no press";
    EXPECT_EQ(done, 0);

    // Now exactly six hours have passed: the lock ends at the full hour, not after it.
    now += std::chrono::minutes{1};
    Restart();
    UIAgeVerification& later = Show(18);
    EXPECT_TRUE(DoneEnabled(later));
    PickDate(later, 1990, 1, 1);
    ASSERT_TRUE(ui.Click("DoneButton"));
    // Exactly one call although Show ran three times: the callbacks hooked up before the restarts
    // are gone.
    EXPECT_EQ(done, 1);
}

TEST_F(AgeVerificationTest, TheDayWheelFollowsTheMonthAndLeapYears) {
    UIAgeVerification& view = Show();
    // All steps run on one view, so the day wheel has to grow again as well as shrink. 2000 has a
    // 29 February because it divides by 400.
    struct Step {
        int year;
        unsigned month;
        int days;
    } steps[] = {{2024, 1, 31}, {2024, 2, 29}, {2024, 3, 31}, {2024, 4, 30},
                 {2024, 5, 31}, {2023, 2, 28}, {2000, 2, 29}, {1905, 2, 28},
                 {1904, 2, 29}, {2023, 6, 30}, {2023, 7, 31}};
    for (const Step& s : steps) {
        // Entry 0 of the year wheel is 1904, so 2023 is entry 119; months count from 1 but their
        // entries from 0.
        view.uiWheelYear->Select(s.year - 2024 + UIAgeVerification::YEAR_SPREAD_PAST);
        view.uiWheelMonth->Select(static_cast<int>(s.month) - 1);
        // Year and month are both set before the wheel is reported as stopped, so this one stop
        // has to bring the day wheel in line with both.
        view.uiWheelMonth->WheelStopped();
        EXPECT_EQ(view.uiWheelDay->NumEntries(), s.days) << s.year << "-" << s.month;
    }
}

TEST_F(AgeVerificationTest, The31stBecomesTheLastDayOfAShorterMonth) {
    UIAgeVerification& view = Show();
    PickDate(view, 2024, 1, 31);
    view.uiWheelMonth->Select(1);
    view.uiWheelMonth->WheelStopped();
    // Entries count from 0, so 28 is the 29th, the last day of February 2024.
    EXPECT_EQ(view.uiWheelDay->GetSelected(), 28);
    EXPECT_EQ(view.GetBirthDay(), At(2024, 2, 29));
}

TEST_F(AgeVerificationTest, TheWheelsOfferTheYearsAroundTodayAndTheMonthNames) {
    UIAgeVerification& view = Show();
    // 1904 to 2044 with both ends counted makes 141 years.
    EXPECT_EQ(view.uiWheelYear->NumEntries(), 141);
    EXPECT_EQ(view.uiWheelMonth->NumEntries(), 12);
    // Each entry is a child of the wheel's content object, named after its index.
    auto label = [](Corvax::Core::AgeVerification::UIParentalControlWheel& wheel, int index) {
        return wheel.contentObject->Find(std::to_string(index))->GetComponent<engine::Text>()->text;
    };
    EXPECT_EQ(label(*view.uiWheelYear, 0), "1904");
    EXPECT_EQ(label(*view.uiWheelYear, 140), "2044");
    EXPECT_EQ(label(*view.uiWheelMonth, 1), "February");
}

TEST_F(AgeVerificationTest, ShowingFromTodayIsBelowAnyPositiveMinimumAge) {
    UIAgeVerification& view = Show(1);
    EXPECT_EQ(view.GetBirthDay(), At(2024, 3, 10));
    // The wheels still stand on today, which gives an age of 2024 - 2024 = 0, below the minimum of
    // 1.
    ASSERT_TRUE(ui.Click("DoneButton"));
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(app().IsLockedOut());
}

TEST_F(AgeVerificationTest, ShowingFromTheStoredBirthdayStartsThere) {
    app().SetDateOfBirth(At(1985, 11, 23));
    auto* service = ageService();
    // True asks for the stored birthday as the starting date.
    service->ShowUI(true);
    core.engine.StepFrames(2);
    EXPECT_EQ(service->view()->GetBirthDay(), At(1985, 11, 23));
}

TEST_F(AgeVerificationTest, CancelHidesAndCallsOnlyTheCancelCallbackAlsoDuringALockOut) {
    UIAgeVerification& view = Show();
    ASSERT_TRUE(ui.Click("CancelButton"));
    EXPECT_FALSE(view.gameObject().activeSelf());
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(done, 0);

    // The lock is set directly, without a failed attempt, to show that it blocks Done but leaves
    // Cancel working.
    app().SetLockOutTimer();
    ageService()->ShowUI(false);
    core.engine.StepFrames(1);
    ASSERT_FALSE(DoneEnabled(view));
    ASSERT_TRUE(ui.Click("CancelButton"));
    EXPECT_EQ(cancelled, 2);
    EXPECT_EQ(done, 0);
}

TEST_F(AgeVerificationTest, DoneCallbacksAccumulate) {
    UIAgeVerification& view = Show();
    int second = 0;
    ageService()->SetOnDoneCallback([&] { ++second; });
    PickDate(view, 1990, 1, 1);
    // One press has to reach both callbacks, the one from Show and the one added here.
    ASSERT_TRUE(ui.Click("DoneButton"));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(AgeVerificationTest, WithoutItsCanvasTheCheckHasNoViewToShow) {
    auto* service = ageService();
    service->Init("Canvas_Missing");
    service->ShowUI(false);
    // A service that did not find its canvas has a null view, so callers must be ready for one.
    EXPECT_EQ(service->view(), nullptr);
    EXPECT_EQ(log.Count("Missing UI Resource"), 2u) << "once for Init, once for ShowUI";
}

TEST_F(AgeVerificationTest, AMissingWheelIsLogged) {
    UIAgeVerification& view = Show();
    // This second component is given no wheels, so Init logs one line each for year, month and
    // day. The count goes by the exact text, so a change to the message has to be made here too.
    UIAgeVerification& bare = view.gameObject().AddComponent<UIAgeVerification>();
    bare.Init();
    EXPECT_EQ(log.Count("Missing UIParentalControlWheel oblect"), 3u);
}

}  // namespace age_verification_test
