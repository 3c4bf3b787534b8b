#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GateFixture.h"
#include "engine/ui/Button.h"
#include "settings/gate/BirthDate.h"

namespace settingstest {
namespace {

using kelvan::CalendarDay;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace BirthDate = kelvan::BirthDate;

TEST(BirthDate, AThirteenthBirthdayTodayPassesAndTomorrowFails) {
    struct Case {
        CalendarDay birth, today;
        bool passes;
    };
    for (const Case& c : {
             Case{{2013, 6, 15}, {2026, 6, 15}, true},   // the birthday is today
             Case{{2013, 6, 16}, {2026, 6, 15}, false},  // tomorrow
             Case{{2013, 7, 1}, {2026, 6, 30}, false},
             Case{{2012, 12, 31}, {2026, 1, 1}, true},
             Case{{2013, 1, 1}, {2025, 12, 31}, false},
             // 29 February plus 13 years is 28 February of a common year.
             Case{{2012, 2, 29}, {2025, 2, 28}, true},
             Case{{2012, 2, 29}, {2025, 2, 27}, false},
             // ... and stays 29 February in a leap year.
             Case{{2011, 2, 28}, {2024, 2, 28}, true},
             Case{{2003, 2, 29}, {2016, 2, 28}, false},
         }) {
        EXPECT_EQ(BirthDate::IsAtLeastYearsOld(c.birth, c.today, 13), c.passes)
            << c.birth.year << "-" << c.birth.month << "-" << c.birth.day << " on " << c.today.year
            << "-" << c.today.month << "-" << c.today.day;
    }
}

TEST(BirthDate, FebruaryHasTwentyNineDaysInYearsDivisibleByFourAndMonthsTheirLengths) {
    EXPECT_EQ(BirthDate::DaysInMonth(2, 2024), 29);
    EXPECT_EQ(BirthDate::DaysInMonth(2, 2000), 29);
    EXPECT_EQ(BirthDate::DaysInMonth(2, 2023), 28);
    EXPECT_EQ(BirthDate::DaysInMonth(2, 1941), 28);
    const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 1; month <= 12; ++month)
        EXPECT_EQ(BirthDate::DaysInMonth(month, 2023), lengths[month - 1]) << month;
    EXPECT_EQ(BirthDate::DaysInMonth(0, 2023), 0);
    EXPECT_EQ(BirthDate::DaysInMonth(13, 2023), 0);
    EXPECT_EQ(BirthDate::MonthKey(3), "MONTH_MARCH");
    EXPECT_EQ(BirthDate::MonthKey(13), "");
}

using ParentalGate = GateFixture;

TEST_F(ParentalGate, EachShowingStartsAtTheFirstOfJanuaryOfThisYearWithContinueShut) {
    Show();
    EXPECT_EQ(gate->birthYear, 2026);
    EXPECT_EQ(gate->birthMonth, 1);
    EXPECT_EQ(gate->birthDate, 1);
    EXPECT_EQ(Label("OnMonthClicked"), "January");
    EXPECT_EQ(Label("OnDateClicked"), "1");
    EXPECT_EQ(Label("OnYearClicked"), "2026");
    EXPECT_FALSE(ui.Click("OnContinueClicked"));
    Enter(2000, 5, 5);
    EXPECT_TRUE(gate->IsOldEnough());
    popup->SetActive(false);
    engine.StepFrames(1);
    Show();
    EXPECT_EQ(Label("OnYearClicked"), "2026");
    EXPECT_FALSE(gate->IsOldEnough());
    EXPECT_FALSE(
        popup->Find("Window/OnContinueClicked")->GetComponent<engine::Button>()->interactable());
}

TEST_F(ParentalGate, TheYearListRunsFromThisYearDownTo1940AndTheMonthsAreLocalized) {
    Show();
    ASSERT_NE(gate->YearRow(2026), nullptr);
    ASSERT_NE(gate->YearRow(1940), nullptr);
    EXPECT_EQ(gate->YearRow(2027), nullptr);
    EXPECT_EQ(gate->YearRow(1939), nullptr);
    EXPECT_EQ(gate->YearRow(2026)->rectTransform().anchoredPosition.y, 0);
    EXPECT_EQ(gate->YearRow(2016)->rectTransform().anchoredPosition.y, -500);
    EXPECT_EQ(engine.FindAll("yearPanel", true).front()->rectTransform().sizeDelta.y,
              50 * (2026 - 1939));
    EXPECT_EQ(gate->MonthRow(12)->GetChild(0)->GetComponent<engine::Text>()->text, "December");
}

TEST_F(ParentalGate, DayThirtyOneThenAprilResetsTheDayToOne) {
    Show();
    Pick("OnDateClicked", "datePanel", 31);
    EXPECT_EQ(Label("OnDateClicked"), "31");
    Pick("OnMonthClicked", "monthPanel", 4);
    EXPECT_EQ(gate->birthDate, 1);
    EXPECT_EQ(Label("OnDateClicked"), "1");
    EXPECT_EQ(Label("OnMonthClicked"), "April");
}

TEST_F(ParentalGate, FebruaryOffersTwentyNineDaysInALeapYearAndTwentyEightOtherwise) {
    Show();
    for (const auto& [year, days] : {std::pair{2012, 29}, std::pair{2011, 28}}) {
        SCOPED_TRACE(year);
        Pick("OnYearClicked", "yearPanel", year);
        Pick("OnMonthClicked", "monthPanel", 2);
        ASSERT_TRUE(ui.Click("OnDateClicked"));
        EXPECT_EQ(gate->DateRow(29)->activeSelf(), days == 29);
        EXPECT_FALSE(gate->DateRow(30)->activeSelf());
        EXPECT_TRUE(gate->DateRow(28)->activeSelf());
        EXPECT_EQ(engine.Find("datePanel")->rectTransform().sizeDelta.y, 50 * days);
        ASSERT_TRUE(ui.Click("datePanel/1"));
    }
}

TEST_F(ParentalGate, PassingOpensTheLinkOnceAndReportsIt) {
    Show();
    Enter(2013, 6, 15);
    ASSERT_TRUE(ui.Click("OnContinueClicked"));
    EXPECT_TRUE(ui.IsActive("finalConfirmationWindow"));
    EXPECT_FALSE(ui.IsActive("parentalGatePopup/Window"));
    EXPECT_THAT(browser->opened, IsEmpty());
    ASSERT_TRUE(ui.Click("OnFinalConfWindowContBtnClicked"));
    AfterClick();
    EXPECT_THAT(browser->opened, ElementsAre("https://toys.example/kelvan"));
    EXPECT_EQ(EventsNamed("Passed_AgeGate_To_ProductPage"), 1);
    EXPECT_FALSE(popup->activeSelf());
}

TEST_F(ParentalGate, ABirthdayTomorrowKeepsContinueShutAndCancelOpensNothing) {
    Show();
    Enter(2013, 6, 16);
    EXPECT_FALSE(ui.Click("OnContinueClicked"));
    ASSERT_TRUE(ui.Click("OnCancelClicked"));
    AfterClick();
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_THAT(browser->opened, IsEmpty());
    EXPECT_EQ(EventsNamed("Passed_AgeGate_To_ProductPage"), 0);
}

TEST_F(ParentalGate, TheConfirmationsCancelOpensNothingAndSendsNoEvent) {
    Show();
    Enter(1980, 3, 3);
    ASSERT_TRUE(ui.Click("OnContinueClicked"));
    ASSERT_TRUE(ui.Click("OnFinalConfWindowCancelBtnClicked"));
    AfterClick();
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_THAT(browser->opened, IsEmpty());
    EXPECT_EQ(EventsNamed("Passed_AgeGate_To_ProductPage"), 0);
}

TEST_F(ParentalGate, OnlyWebAddressesReachTheBrowser) {
    for (const char* address :
         {"", "file:///etc/passwd", "--help", "javascript:alert(1)", "https://", "https://a b/",
          "https://toys.example/\nx", "http://user@evil.example/", "ftp://toys.example/"}) {
        SCOPED_TRACE(address);
        link = address;
        Show();
        Enter(1990, 1, 1);
        ASSERT_TRUE(ui.Click("OnContinueClicked"));
        ASSERT_TRUE(ui.Click("OnFinalConfWindowContBtnClicked"));
        AfterClick();
        EXPECT_FALSE(popup->activeSelf());
    }
    EXPECT_THAT(browser->opened, IsEmpty());
    link = "http://toys.example/kelvan?a=1#b";
    Show();
    Enter(1990, 1, 1);
    ASSERT_TRUE(ui.Click("OnContinueClicked"));
    ASSERT_TRUE(ui.Click("OnFinalConfWindowContBtnClicked"));
    AfterClick();
    EXPECT_THAT(browser->opened, ElementsAre("http://toys.example/kelvan?a=1#b"));
}

TEST_F(ParentalGate, TheOverlayShowsWhenThePrivacyPolicyAskedForTheGate) {
    game->doOpenPrivacyPolicyWebsite = true;
    Show();
    EXPECT_TRUE(ui.IsActive("darkOverlay"));
    popup->SetActive(false);
    game->doOpenPrivacyPolicyWebsite = false;
    Show();
    EXPECT_FALSE(ui.IsActive("darkOverlay"));
}

}  // namespace
}  // namespace settingstest

namespace settingstest {
namespace {

TEST_F(ParentalGate, ARowScrolledIntoViewByTheWheelTakesTheChoice) {
    Show();
    ASSERT_TRUE(ui.Click("OnYearClicked"));
    ASSERT_TRUE(ui.Scroll("yearDropDown", 4));
    // The list glides on a moment after the wheel.
    engine.StepSeconds(0.5);
    ASSERT_TRUE(ui.Click("yearPanel/2010"));
    EXPECT_EQ(gate->birthYear, 2010);
    EXPECT_EQ(Label("OnYearClicked"), "2010");
}

}  // namespace
}  // namespace settingstest
