/*
 * Runs the analytics manager against a client that records its calls, and checks when sessions
 * open and close and what each event carries. The manager comes into being with the first call of
 * instance but starts its session only on its first frame. From then on pausing sends the three
 * play times and closes the session, and resuming opens a new one. Every event reaches the client
 * as a tag followed by an upload, even while no session is open. The last test leaves the client
 * out.
 */
#include "core/analytics/AnalyticManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "backends/headless/RecordingAnalyticsClient.h"
#include "core/CorvaxApplication.h"
#include "tests/core/CoreTestSupport.h"

namespace {

using backends::AnalyticsCall;
using Corvax::Core::Analytics::AnalyticManager;
using Corvax::Core::Analytics::Attributes;
using Corvax::Core::Analytics::PlayTimes;
using Kind = backends::AnalyticsCall::Kind;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The events the client was given, as name and attributes.
using SentEvent = std::pair<std::string, Attributes>;

// Leaves out uploads and session calls and keeps the events in the order they were sent, so a test
// can compare names and attributes alone.
std::vector<SentEvent> Sent(const backends::RecordingAnalyticsClient& client) {
    std::vector<SentEvent> sent;
    for (const AnalyticsCall& call : client.TaggedEvents())
        sent.emplace_back(call.name, call.attributes);
    return sent;
}

class AnalyticManagerTest : public ::testing::Test {
  protected:
    // The raw pointer is taken before the platform becomes the owner, so the tests can still read
    // the record. The log is cleared last, because some tests compare it line by line and must not
    // see the lines of the setup.
    AnalyticManagerTest() {
        auto made = std::make_unique<backends::RecordingAnalyticsClient>();
        client = made.get();
        core.engine.platform().Provide<platform::AnalyticsClient>(std::move(made));
        Corvax::Core::CorvaxApplication::instance().Initialize();
        log.Clear();
    }

    // The manager once its first frame has started it.
    AnalyticManager& Started() {
        // Creating the manager does not start it; the single frame does, and with it the session
        // opens.
        AnalyticManager& made = *AnalyticManager::instance();
        core.engine.StepFrames(1);
        return made;
    }

    // The manager asks for the times when it needs them, so a test may still change times after
    // this call. The second callback only counts how often the timers were restarted.
    void GivePlayTimes(AnalyticManager& manager) {
        manager.SetPlayTimes([this] { return times; }, [this] { ++resets; });
    }

    // Members are built in this order and destroyed in reverse, so the engine is there before the
    // log and outlives it.
    core_testing::CoreEngine core;
    backends::RecordingAnalyticsClient* client = nullptr;
    core_testing::LogLines log;
    PlayTimes times;
    int resets = 0;
};

TEST_F(AnalyticManagerTest, StartingOpensAnIntegratedSessionAndRestartsTheTimers) {
    AnalyticManager& manager = *AnalyticManager::instance();
    // Given before the first frame, so the start itself has to restart the timers, which makes one
    // reset.
    GivePlayTimes(manager);
    EXPECT_THAT(client->Calls(), IsEmpty()) << "nothing happens before the manager starts";
    core.engine.StepFrames(1);
    EXPECT_THAT(client->Kinds(),
                ElementsAre(Kind::Integrate, Kind::SetLoggingEnabled, Kind::OpenSession));
    EXPECT_TRUE(manager.IsSessionIntegrated());
    EXPECT_TRUE(manager.IsSessionOpen());
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(log.Count("AnalyticsManager.StartSession()"), 1u);
}

TEST_F(AnalyticManagerTest, TheManagerSurvivesSceneLoads) {
    core.engine.RegisterScene("Next", [](engine::Engine& engine) { engine.CreateObject("Thing"); });
    AnalyticManager& manager = Started();
    core.engine.LoadScene("Next");
    core.engine.StepFrames(2);
    // Without this check a load that never took place would look like a manager that survived it.
    ASSERT_NE(core.engine.Find("Thing"), nullptr);
    EXPECT_EQ(AnalyticManager::instance(), &manager);
    EXPECT_NE(core.engine.Find("AnalyticManager"), nullptr);
}

TEST_F(AnalyticManagerTest, APauseBeforeTheManagerStartedOnlyLogs) {
    // The manager exists but has had no frame, so there is no session for the pause to close and
    // the client gets no call.
    AnalyticManager::instance();
    core.engine.SetPaused(true);
    EXPECT_THAT(client->Calls(), IsEmpty());
    EXPECT_THAT(log.Texts(), ElementsAre("AnalyticsManager.OnSuspend(True)"));
}

TEST_F(AnalyticManagerTest, TwoPausesCloseTheSessionOnce) {
    AnalyticManager& manager = Started();
    // Drops the calls made by the start, so only those of the pauses are compared.
    client->Clear();
    log.Clear();
    core.engine.SetPaused(true);
    core.engine.SetPaused(true);
    // The three pairs of tag and upload are the three play times, which have to go out before the
    // session closes. The second pause finds it closed and adds nothing but its log line.
    EXPECT_THAT(client->Kinds(),
                ElementsAre(Kind::TagEvent, Kind::Upload, Kind::TagEvent, Kind::Upload,
                            Kind::TagEvent, Kind::Upload, Kind::CloseSession));
    EXPECT_FALSE(manager.IsSessionOpen());
    EXPECT_THAT(log.Texts(),
                ElementsAre("AnalyticsManager.OnSuspend(True)", "AnalyticsManager.StopSession()",
                            "AnalyticsManager.OnSuspend(True)"));
}

TEST_F(AnalyticManagerTest, ResumingAfterAPauseOpensANewSessionOnce) {
    AnalyticManager& manager = Started();
    // The callbacks are handed over after the start, so the one reset counted below comes from
    // resuming.
    GivePlayTimes(manager);
    core.engine.SetPaused(true);
    client->Clear();
    core.engine.SetPaused(false);
    // The second resume finds a session already open and must not open another.
    core.engine.SetPaused(false);
    EXPECT_THAT(client->Kinds(),
                ElementsAre(Kind::Integrate, Kind::SetLoggingEnabled, Kind::OpenSession));
    EXPECT_TRUE(manager.IsSessionOpen());
    EXPECT_EQ(resets, 1);
}

TEST_F(AnalyticManagerTest, ClosingReportsEachPlayTimeThenClosesTheSession) {
    AnalyticManager& manager = Started();
    GivePlayTimes(manager);
    // The values stand for control, hangout and turbo time in this order. Times are written in the
    // shortest form that still names the same float, so 0.1f becomes 0.1 without trailing digits.
    times = {12.5f, 3.25f, 0.1f};
    client->Clear();
    manager.CloseSession();
    EXPECT_THAT(Sent(*client), ElementsAre(SentEvent{"Time_In_Control_Mode", {{"Time", "12.5"}}},
                                           SentEvent{"Time_In_HangOut_Mode", {{"Time", "3.25"}}},
                                           SentEvent{"Turbo_Time", {{"Time", "0.1"}}}));
    EXPECT_EQ(client->Kinds().back(), Kind::CloseSession);
}

TEST_F(AnalyticManagerTest, WithoutPlayTimesTheTimesAreZero) {
    AnalyticManager& manager = Started();
    client->Clear();
    // With no callback for the times all three events still go out, each with a zero.
    manager.CloseSession();
    EXPECT_THAT(Sent(*client), ElementsAre(SentEvent{"Time_In_Control_Mode", {{"Time", "0"}}},
                                           SentEvent{"Time_In_HangOut_Mode", {{"Time", "0"}}},
                                           SentEvent{"Turbo_Time", {{"Time", "0"}}}));
}

TEST_F(AnalyticManagerTest, ClosingANeverOpenedSessionStillSendsTheTimes) {
    AnalyticManager& manager = *AnalyticManager::instance();
    // No frame has run, so no session is open. Unlike a pause at this point, a direct call still
    // sends the times; only the closing call to the client is left out.
    manager.CloseSession();
    EXPECT_THAT(client->Kinds(), ElementsAre(Kind::TagEvent, Kind::Upload, Kind::TagEvent,
                                             Kind::Upload, Kind::TagEvent, Kind::Upload));
    EXPECT_EQ(log.Count("AnalyticsManager.StopSession()"), 1u);
}

struct EventCase {
    // Also becomes part of the test's name, so it must be unique and may hold only letters, digits
    // and underscores.
    const char* name;
    std::function<void(AnalyticManager&)> send;
    SentEvent expected;
};

// GoogleTest finds this function by its name and prints the case with it; otherwise it would show
// the bytes of the struct.
void PrintTo(const EventCase& c, std::ostream* os) {
    *os << c.name;
}

class AnalyticEventTest : public AnalyticManagerTest,
                          public ::testing::WithParamInterface<EventCase> {};

TEST_P(AnalyticEventTest, SendsTheEventWithItsAttributesInOrder) {
    // The manager is not started here, so the record holds nothing but the event itself.
    AnalyticManager& manager = *AnalyticManager::instance();
    GetParam().send(manager);
    EXPECT_THAT(Sent(*client), ElementsAre(GetParam().expected));
    EXPECT_THAT(client->Kinds(), ElementsAre(Kind::TagEvent, Kind::Upload));
}

// The expected texts fix the format of the attributes: truth values are written as True and False,
// counts of zero are sent and not left out, and 1.0f / 3.0f comes out as 0.33333334. Events
// without details carry an empty list. Attributes are compared in order, so Hot_Pressed has to
// stay ahead of Cold_Pressed.
INSTANTIATE_TEST_SUITE_P(
    Events, AnalyticEventTest,
    ::testing::Values(
        EventCase{"TimeInControlMode",
                  [](auto& m) { m.TimeInControlMode(61.75f); },
                  {"Time_In_Control_Mode", {{"Time", "61.75"}}}},
        EventCase{"TimeInHangoutMode",
                  [](auto& m) { m.TimeInHangoutMode(1.0f / 3.0f); },
                  {"Time_In_HangOut_Mode", {{"Time", "0.33333334"}}}},
        EventCase{"TurboTime", [](auto& m) { m.TurboTime(7.0f); }, {"Turbo_Time", {{"Time", "7"}}}},
        EventCase{"BuddyConnected", [](auto& m) { m.BuddyConnected(); }, {"Buddy_Connected", {}}},
        EventCase{"BuddyFell", [](auto& m) { m.BuddyFell(); }, {"Buddy_Fell", {}}},
        EventCase{"ExpressionPlayed",
                  [](auto& m) { m.ExpressionPlayed("BuddyControl_Seq_Happy"); },
                  {"Expression_Played", {{"Expression", "BuddyControl_Seq_Happy"}}}},
        EventCase{"UISelected",
                  [](auto& m) { m.UISelected("HangOut_Screen"); },
                  {"UI_Screen_Selected", {{"UI_Screen", "HangOut_Screen"}}}},
        EventCase{"PassedAgeGate",
                  [](auto& m) { m.PassedAgeGateToProductPage(); },
                  {"Passed_AgeGate_To_ProductPage", {}}},
        EventCase{"GuessResults",
                  [](auto& m) { m.GuessResults(4, 2, 3); },
                  {"Guess_Mode_Played",
                   {{"Correct_Guess", "4"},
                    {"Failed_Guess", "2"},
                    {"Max_Correct_Guesses_In_A_Row", "3"}}}},
        EventCase{"GuessResultsWithoutGuesses",
                  [](auto& m) { m.GuessResults(0, 0, 0); },
                  {"Guess_Mode_Played",
                   {{"Correct_Guess", "0"},
                    {"Failed_Guess", "0"},
                    {"Max_Correct_Guesses_In_A_Row", "0"}}}},
        EventCase{"HotAndColdFound",
                  [](auto& m) { m.HotAndColdResults(5, 1, true); },
                  {"HotAndCold_Mode_Played",
                   {{"Hot_Pressed", "5"}, {"Cold_Pressed", "1"}, {"Ball_Found", "True"}}}},
        EventCase{"HotAndColdLost",
                  [](auto& m) { m.HotAndColdResults(0, 9, false); },
                  {"HotAndCold_Mode_Played",
                   {{"Hot_Pressed", "0"}, {"Cold_Pressed", "9"}, {"Ball_Found", "False"}}}},
        EventCase{"FindTheBall",
                  [](auto& m) { m.FindTheBallResults(false); },
                  {"FindTheBall_Mode_Played", {{"Ball_Found", "False"}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Stands outside the fixture, which would provide a client. The event is then dropped with a
// single warning that names it, and the caller needs no check of its own.
TEST(AnalyticManagerWithoutService, AnEventWithoutARegisteredServiceIsLoggedNotSent) {
    core_testing::CoreEngine core;
    core_testing::LogLines log;
    AnalyticManager::instance()->BuddyConnected();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Warning);
    EXPECT_THAT(log.lines()[0].text, ::testing::HasSubstr("\"Buddy_Connected\" is not sent"));
}

}  // namespace
