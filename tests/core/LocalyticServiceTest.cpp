/*
 * Calls on LocalyticService are checked by what reaches the platform's analytics client, which is
 * replaced by one that records each call in order. The fixture hands that client to the engine's
 * platform and keeps a plain pointer to read the record. A table of operations checks which kinds
 * of calls are made and in what order, and the tests after it look at the values carried. The last
 * test leaves the client out and checks that the service stays quiet apart from one warning.
 */
#include "core/analytics/LocalyticService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "backends/headless/RecordingAnalyticsClient.h"
#include "tests/core/CoreTestSupport.h"

namespace {

using backends::AnalyticsCall;
using Corvax::Core::Analytics::LocalyticService;
using Kind = backends::AnalyticsCall::Kind;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class LocalyticServiceTest : public ::testing::Test {
  protected:
    // The service member is already constructed when this body runs, so the tests rely on the
    // service finding the client after its own construction.
    LocalyticServiceTest() {
        auto made = std::make_unique<backends::RecordingAnalyticsClient>();
        // The pointer is taken before the move. Ownership passes to the platform inside core, so
        // it stays usable while core lives.
        client = made.get();
        core.engine.platform().Provide<platform::AnalyticsClient>(std::move(made));
    }

    core_testing::CoreEngine core;
    backends::RecordingAnalyticsClient* client = nullptr;
    LocalyticService service;
};

// One operation and the exact client calls it must cause, in order.
struct ForwardCase {
    // Becomes part of the test's name, so it must be unique within the table and made of letters,
    // digits or underscores.
    const char* name;
    std::function<void(LocalyticService&)> call;
    std::vector<Kind> kinds;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// ForwardCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const ForwardCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture derives from plain Test, so the parameter support has to be added through
// WithParamInterface.
class LocalyticForwardTest : public LocalyticServiceTest,
                             public ::testing::WithParamInterface<ForwardCase> {};

TEST_P(LocalyticForwardTest, MakesTheClientCallsOfTheOperation) {
    GetParam().call(service);
    // Compares length and order, so an extra call or an upload made too early fails as well as a
    // missing one.
    EXPECT_THAT(client->Kinds(), ElementsAreArray(GetParam().kinds));
}

// The table shows the pattern to keep: both ways of integrating are followed by a logging call,
// and events and profile changes are followed by an upload. Session calls, in-app messages and the
// logging switch make one call and upload nothing.
INSTANTIATE_TEST_SUITE_P(
    Operations, LocalyticForwardTest,
    ::testing::Values(
        ForwardCase{"Integrate",
                    [](auto& s) { s.Integrate(); },
                    {Kind::Integrate, Kind::SetLoggingEnabled}},
        ForwardCase{"AutoIntegrate",
                    [](auto& s) { s.AutoIntegrate(); },
                    {Kind::AutoIntegrate, Kind::SetLoggingEnabled}},
        ForwardCase{"OpenSession", [](auto& s) { s.OpenSession(); }, {Kind::OpenSession}},
        ForwardCase{"CloseSession", [](auto& s) { s.CloseSession(); }, {Kind::CloseSession}},
        ForwardCase{"PauseSession", [](auto& s) { s.PauseSession(); }, {Kind::PauseSession}},
        ForwardCase{"ResumeSession", [](auto& s) { s.ResumeSession(); }, {Kind::ResumeSession}},
        ForwardCase{"SendEvent", [](auto& s) { s.SendEvent("E"); }, {Kind::TagEvent, Kind::Upload}},
        ForwardCase{"SendEventWithAttributes",
                    [](auto& s) {
                        s.SendEvent("E", {{"a", "1"}});
                    },
                    {Kind::TagEvent, Kind::Upload}},
        ForwardCase{"TriggerInAppMessageUploadsNothing",
                    [](auto& s) {
                        s.TriggerInAppMessage("M", {{"a", "1"}});
                    },
                    {Kind::TriggerInAppMessage}},
        ForwardCase{"SetNumberAttribute",
                    [](auto& s) { s.SetProfileAttribute("P", 5); },
                    {Kind::SetProfileAttribute, Kind::Upload}},
        ForwardCase{"SetTextListAttribute",
                    [](auto& s) { s.SetProfileAttribute("P", std::vector<std::string>{"x"}); },
                    {Kind::SetProfileAttribute, Kind::Upload}},
        ForwardCase{"IncrementAttribute",
                    [](auto& s) { s.IncrementProfileAttribute("P", 2); },
                    {Kind::IncrementProfileAttribute, Kind::Upload}},
        ForwardCase{"SetLoggingEnabled",
                    [](auto& s) { s.SetLoggingEnabled(false); },
                    {Kind::SetLoggingEnabled}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalyticServiceTest, IntegrationTakesTheKeyAndEndpointFromTheSettings) {
    core.settings->SetString("analyticsAppKey", "app-key-1");
    core.settings->SetString("analytics.endpoint", "https://analytics.example/v1/records");
    service.Integrate();
    // One Integrate makes two calls: index 0 carries the configuration, index 1 the logging
    // switch.
    ASSERT_EQ(client->Calls().size(), 2u);
    EXPECT_EQ(client->Calls()[0].config.appKey, "app-key-1");
    EXPECT_EQ(client->Calls()[0].config.endpoint, "https://analytics.example/v1/records");
    EXPECT_TRUE(client->Calls()[1].loggingEnabled);
    EXPECT_EQ(service.GetAppKey(), "app-key-1");
    // Nobody called SetLoggingEnabled here, so integration itself turned logging on.
    EXPECT_TRUE(service.IsLoggingEnabled());
}

TEST_F(LocalyticServiceTest, WithoutSettingsThereIsNoKeyAndNoEndpoint) {
    service.Integrate();
    // Without a stored key the client is still integrated, with the text "No Key" in its place.
    EXPECT_EQ(client->Calls()[0].config.appKey, "No Key");
    EXPECT_EQ(client->Calls()[0].config.endpoint, "");
}

TEST_F(LocalyticServiceTest, EventsCarryTheirAttributesInOrderAndNoCustomerValue) {
    // "b" is given before "a" on purpose: a container that sorts its keys would turn them round
    // and fail the check below.
    service.SendEvent("Guess_Mode_Played", {{"b", "2"}, {"a", "1"}});
    service.SendEvent("Buddy_Fell");
    // Two events make four client calls, because each is followed by an upload. TaggedEvents
    // leaves the uploads out, hence the size of 2.
    const auto events = client->TaggedEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "Guess_Mode_Played");
    EXPECT_THAT(events[0].attributes, ElementsAre(std::pair<std::string, std::string>{"b", "2"},
                                                  std::pair<std::string, std::string>{"a", "1"}));
    EXPECT_EQ(events[0].number, 0);
    EXPECT_EQ(events[1].name, "Buddy_Fell");
    EXPECT_THAT(events[1].attributes, IsEmpty());
}

TEST_F(LocalyticServiceTest, ProfileAttributesAreSetForTheApplication) {
    service.SetProfileAttribute("Name", std::string("Kim"));
    service.SetProfileAttribute("Scores", std::vector<std::int64_t>{3, 4});
    service.IncrementProfileAttribute("Plays", 7);
    const auto& calls = client->Calls();
    // Three operations with one upload each give six calls. The attributes sit at 0, 2 and 4 and
    // the uploads at 1, 3 and 5, which is why the checks below skip the odd places.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(std::get<std::string>(calls[0].value), "Kim");
    // std::get throws if the variant holds another type, so this also checks that the list arrives
    // as 64-bit integers.
    EXPECT_EQ(std::get<std::vector<std::int64_t>>(calls[2].value),
              (std::vector<std::int64_t>{3, 4}));
    EXPECT_EQ(calls[4].number, 7);
    for (const AnalyticsCall& call : {calls[0], calls[2], calls[4]})
        EXPECT_EQ(call.scope, platform::AnalyticsProfileScope::Application);
}

TEST(LocalyticServiceWithoutClient, WarnsOnceAndDoesNothing) {
    // Builds its own engine instead of using the fixture, because the fixture's constructor would
    // provide a client.
    core_testing::CoreEngine core;
    core_testing::LogLines log;
    LocalyticService service;
    service.Integrate();
    service.SendEvent("Buddy_Fell");
    EXPECT_EQ(service.GetVersion(), "");
    // Integrate turns logging on when there is a client; without one the state stays off.
    EXPECT_FALSE(service.IsLoggingEnabled());
    // Two operations and two getters ran, yet the whole log is one line, so the warning is not
    // repeated for each call.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Warning);
    EXPECT_THAT(log.lines()[0].text, ::testing::HasSubstr("no analytics client"));
}

}  // namespace
