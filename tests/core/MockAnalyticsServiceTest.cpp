/*
 * MockAnalyticsService stands in for real analytics by writing log lines, and these tests fix the
 * exact text of those lines. One table-driven test runs each call twice on the same service, first
 * with logging off and then with it on. Two more tests cover the logging switch, which logs in
 * either state, and the fixed names the service reports.
 */
#include "core/analytics/MockAnalyticsService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "tests/core/CoreTestSupport.h"

namespace {

using core_testing::LogLines;
using Corvax::Core::Analytics::MockAnalyticsService;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One call on the mock and the single line it must log once logging is on.
struct MockCallCase {
    const char* name;
    std::function<void(MockAnalyticsService&)> call;
    const char* line;  // nullptr: the call logs nothing
};

// Found by GoogleTest through argument-dependent lookup, so that a failing case is shown by its
// name and not as raw bytes.
void PrintTo(const MockCallCase& c, std::ostream* os) {
    *os << c.name;
}

class MockAnalyticsCallTest : public ::testing::TestWithParam<MockCallCase> {};

TEST_P(MockAnalyticsCallTest, LogsOnlyWhileLoggingIsOn) {
    MockAnalyticsService service;
    // Captures from here on, after the service was constructed.
    LogLines log;
    GetParam().call(service);
    EXPECT_THAT(log.Texts(), IsEmpty()) << "logging is off at construction";

    service.SetLoggingEnabled(true);
    // Switching logging on writes a line of its own, "Set logging True". Without this the check
    // below would see two lines.
    log.Clear();
    GetParam().call(service);
    // ElementsAre with one element demands exactly one line, so a call that logs twice fails too.
    if (GetParam().line)
        EXPECT_THAT(log.Texts(), ElementsAre(GetParam().line));
    else
        EXPECT_THAT(log.Texts(), IsEmpty());
}

// The expected lines show what is left out: attributes of events and in-app messages do not
// appear, and a list is logged as the name of its type, not its contents. A single number or text
// appears as "name - value", so an increment of -3 reads "Plays - -3", a separator followed by a
// minus sign.
INSTANTIATE_TEST_SUITE_P(
    Calls, MockAnalyticsCallTest,
    ::testing::Values(
        MockCallCase{"EventWithoutAttributes", [](auto& s) { s.SendEvent("Buddy_Fell"); },
                     "Analytics: event [Buddy_Fell]"},
        MockCallCase{"EventAttributesAreNotLogged",
                     [](auto& s) {
                         s.SendEvent("Expression_Played", {{"Expression", "Happy"}});
                     },
                     "Analytics: event [Expression_Played]"},
        MockCallCase{"InAppMessage", [](auto& s) { s.TriggerInAppMessage("Promo"); },
                     "Analytics: in app message [Promo]"},
        MockCallCase{"InAppMessageWithAttributes",
                     [](auto& s) {
                         s.TriggerInAppMessage("Promo", {{"a", "b"}});
                     },
                     "Analytics: in app message [Promo]"},
        MockCallCase{"NumberAttribute", [](auto& s) { s.SetProfileAttribute("Age", 42); },
                     "Analytics: SetProfileAttribute [Age - 42]"},
        MockCallCase{"TextAttribute",
                     [](auto& s) { s.SetProfileAttribute("Language", std::string("french")); },
                     "Analytics: SetProfileAttribute [Language - french]"},
        MockCallCase{"NumberListNamesItsType",
                     [](auto& s) {
                         s.SetProfileAttribute("Scores", std::vector<std::int64_t>{1, 2});
                     },
                     "Analytics: SetProfileAttribute [Scores - std::vector<std::int64_t>]"},
        MockCallCase{"TextListNamesItsType",
                     [](auto& s) {
                         s.SetProfileAttribute("Toys", std::vector<std::string>{"a", "b"});
                     },
                     "Analytics: SetProfileAttribute [Toys - std::vector<std::string>]"},
        MockCallCase{"Increment", [](auto& s) { s.IncrementProfileAttribute("Plays", -3); },
                     "Analytics: IncrementProfileAttribute [Plays - -3]"},
        MockCallCase{"SessionsLogNothing",
                     [](auto& s) {
                         // Six calls share one case because the expectation is the same for them:
                         // the log must still be empty after the last one.
                         s.Integrate();
                         s.AutoIntegrate();
                         s.OpenSession();
                         s.PauseSession();
                         s.ResumeSession();
                         s.CloseSession();
                     },
                     nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MockAnalyticsServiceTest, SwitchingLoggingAlwaysLogsTheNewState) {
    MockAnalyticsService service;
    LogLines log;
    // Logging is already off at this point, yet the call logs "Set logging False". The switch
    // ignores both the old and the new state when it reports.
    service.SetLoggingEnabled(false);
    service.SetLoggingEnabled(true);
    EXPECT_TRUE(service.IsLoggingEnabled());
    service.SetLoggingEnabled(false);
    EXPECT_FALSE(service.IsLoggingEnabled());
    EXPECT_THAT(log.Texts(),
                ElementsAre("Set logging False", "Set logging True", "Set logging False"));
}

TEST(MockAnalyticsServiceTest, NamesItselfAsTheMock) {
    MockAnalyticsService service;
    // These are fixed texts, expected without any integration or settings beforehand.
    EXPECT_EQ(service.GetVersion(), "Mock Service 1.0");
    EXPECT_EQ(service.GetAppKey(), "Not Set in Mock Service");
    // Read through the class, not the object: the id is available without making a service.
    EXPECT_EQ(MockAnalyticsService::ServiceId, "analytics");
}

}  // namespace
