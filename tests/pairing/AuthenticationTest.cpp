// After the link comes up: the acceptance check, the press-button popup, the greeting that
// follows the toy's own connect sequence, and the move to the main menu.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PairingFixture.h"
#include "protocol/SequenceTimes.h"

namespace pairingtest {
namespace {

using kelvan::BLECodes::AuthenticationRequestType;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr double kFrame = 1.0 / 60;

struct Authentication : HandPlayedPairing {
    Authentication() {
        OpenPairingOverSplash();
        engine.StepSeconds(1);
    }
    std::vector<double> Checks() const {
        return central->WriteTimesOf(
            AuthenticationRequest(AuthenticationRequestType::CHECK_IF_ALREADY_AUTHENTICATED));
    }
    std::vector<double> Requests() const {
        return central->WriteTimesOf(
            AuthenticationRequest(AuthenticationRequestType::REQUEST_AUTHENTICATION));
    }
    std::vector<double> Greetings() const { return central->WriteTimesOf(Greeting()); }
    // Seconds from the link's acceptance to the greeting when the toy never reports the end of
    // its connect sequence.
    static double FallbackGreetingDelay() {
        return kelvan::SequenceTimes::GetTotalDuration(3) + 2.0;
    }
};

TEST_F(Authentication, TheLinkComingUpClearsThePopupsAndChecksTheToyOneSecondLater) {
    controller().ShowFunctionUnavailablePopup();
    ConnectToy();
    const double up = Now();
    EXPECT_EQ(controller().state, pairingState::EXITING_STATE);
    EXPECT_THAT(ShownPopups(), IsEmpty());
    EXPECT_TRUE(
        log.Has("CONNECTION PairingSuccessfullyCompleted DeactivateAllPopus pairingState = "
                "CONNECTING_STATE"));
    ASSERT_TRUE(StepUntil([&] { return !Checks().empty(); }, 2));
    EXPECT_NEAR(Checks()[0] - up, 1.0, kFrame);
}

TEST_F(Authentication, AToyThatAlreadyAcceptsThePhoneGoesStraightToTheMainMenu) {
    ConnectToy();
    engine.StepSeconds(1.0);
    AnswerAuthentication(1);
    EXPECT_TRUE(link().GetIsAuthenticated());
    EXPECT_THAT(ShownPopups(), ElementsAre("toyConnectedPopup"));
    EXPECT_EQ(PlayedCount("SFX SFX_Popup"), 1);
    engine.StepSeconds(1.5);
    EXPECT_THAT(EventsSent(), ::testing::Contains("Buddy_Connected"));
    EXPECT_TRUE(log.Has("PairingCompleted DeactivateAllPopus pairingState = EXITING_STATE"));
    EXPECT_FALSE(Shown("toyDetectedPressButtonPopup")) << "never asked to press the button";
    EXPECT_EQ(ActiveScene(), "MainMenuScene");
    EXPECT_TRUE(Shown("toyConnectedPopup")) << "the popup lives on over the main menu";
    EXPECT_THAT(Requests(), IsEmpty());
}

TEST_F(Authentication, AToyThatRefusesShowsThePressButtonPopupOnceAndAsksAgainEachTime) {
    ConnectToy();
    engine.StepSeconds(1.0);
    for (int i = 0; i < 3; ++i) {
        AnswerAuthentication(0);
        engine.StepFrames(1);
    }
    AnswerAuthentication(7);  // any status but 1 is a refusal
    EXPECT_FALSE(link().GetIsAuthenticated());
    EXPECT_THAT(ShownPopups(), ElementsAre("toyDetectedPressButtonPopup"));
    EXPECT_EQ(PlayedCount("SFX SFX_Popup"), 1);
    EXPECT_EQ(Requests().size(), 4u);
    engine.StepSeconds(1.5);
    EXPECT_EQ(PlayedCount("SFX SFX_Popup"), 1) << "the check's own step finds the popup up";
    EXPECT_EQ(ActiveScene(), "SplashScene");
}

TEST_F(Authentication, AToyThatNeverAnswersGetsThePressButtonPopupTwoSecondsAfterTheLinkCameUp) {
    ConnectToy();
    const double up = Now();
    EXPECT_TRUE(StepUntil([&] { return Shown("toyDetectedPressButtonPopup"); }, 3));
    EXPECT_NEAR(Now() - up, 2.0, 2 * kFrame);
    EXPECT_EQ(PlayedCount("SFX SFX_Popup"), 1);
    EXPECT_THAT(EventsSent(), ::testing::Contains("Buddy_Connected"));
}

TEST_F(Authentication, ThePressButtonPopupsButtonAsksAgainAndComesBackIfStillRefused) {
    ConnectToy();
    engine.StepSeconds(1.0);
    AnswerAuthentication(0);
    engine.StepSeconds(1.5);
    audio->ClearCalls();
    const auto requestsBefore = Requests().size();

    ASSERT_TRUE(ui.Click("AuthenticationButtonClicked"));
    const double clicked = Now();
    EXPECT_TRUE(log.Has("Authenticate button clicked"));
    EXPECT_EQ(Requests().size(), requestsBefore + 1);
    EXPECT_THAT(ShownPopups(), IsEmpty());
    EXPECT_TRUE(StepUntil([&] { return Shown("toyDetectedPressButtonPopup"); }, 2));
    EXPECT_NEAR(Now() - clicked, 1.0, 2 * kFrame);
    EXPECT_THAT(Played(), ElementsAre("SFX SFX_ButtonPress", "SFX SFX_Popup"));
}

TEST_F(Authentication, ThePressButtonPopupStaysAwayWhenTheToyAcceptsInTheMeantime) {
    ConnectToy();
    engine.StepSeconds(1.0);
    AnswerAuthentication(0);
    engine.StepSeconds(1.5);
    ASSERT_TRUE(ui.Click("AuthenticationButtonClicked"));
    AnswerAuthentication(1);  // the child pressed the toy's button
    engine.StepSeconds(1.5);
    EXPECT_FALSE(Shown("toyDetectedPressButtonPopup"));
    EXPECT_TRUE(Shown("toyConnectedPopup"));
    EXPECT_EQ(ActiveScene(), "MainMenuScene");
}

TEST_F(Authentication, AcceptanceWhileInTheMainMenuShowsTheConnectedPopupWithoutReloading) {
    engine.LoadScene("MainMenuScene");
    engine.StepFrames(1);
    scenesLoaded.clear();
    ConnectAcceptedToy();
    engine.StepSeconds(2);
    EXPECT_TRUE(Shown("toyConnectedPopup"));
    EXPECT_THAT(scenesLoaded, IsEmpty());
}

TEST_F(Authentication, AcceptanceAsksForTheToysPostureOnceASecondLater) {
    ConnectAcceptedToy();
    const double accepted = Now();
    engine.StepSeconds(3);
    const auto requests = central->WriteTimesOf({2});
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NEAR(requests[0] - accepted, 1.0, 2 * kFrame);
}

TEST_F(Authentication, TheConnectedPopupsButtonClosesEverythingAQuarterSecondLater) {
    ConnectAcceptedToy();
    audio->ClearCalls();
    ASSERT_TRUE(ui.Click("OnToyConnectedClosePopupButtonClicked"));
    EXPECT_TRUE(Shown("toyConnectedPopup"));
    EXPECT_THAT(Played(), IsEmpty());
    engine.StepSeconds(0.25);
    EXPECT_THAT(ShownPopups(), IsEmpty());
    EXPECT_THAT(Played(), ElementsAre("SFX SFX_ButtonPress"));
    EXPECT_EQ(controller().state, pairingState::IDLE_STATE);
}

// When the greeting goes out, measured from acceptance, for each way the toy reports (or does
// not report) the end of its connect sequence.
struct GreetingCase {
    const char* name;
    // Seconds after acceptance at which the toy reports an end, with the sequence's id and type;
    // a negative time reports nothing.
    double endReportedAt;
    std::uint16_t endedId;
    std::uint8_t endedType;
    // Seconds after acceptance the greeting is expected at.
    double greetingAt;
};

class Greeting : public Authentication, public ::testing::WithParamInterface<GreetingCase> {};

TEST_P(Greeting, GoesOutOnceAtTheExpectedTime) {
    const GreetingCase& c = GetParam();
    ConnectAcceptedToy();
    const double accepted = Now();
    if (c.endReportedAt >= 0) {
        engine.StepSeconds(c.endReportedAt);
        central->Notify({23, c.endedType, static_cast<std::uint8_t>(c.endedId & 0xFF),
                         static_cast<std::uint8_t>(c.endedId >> 8)});
    }
    engine.StepSeconds(accepted + FallbackGreetingDelay() + 3 - Now());
    const auto greetings = Greetings();
    ASSERT_EQ(greetings.size(), 1u);
    const double expected = c.greetingAt >= 0 ? c.greetingAt : FallbackGreetingDelay();
    EXPECT_NEAR(greetings[0] - accepted, expected, 2 * kFrame);
}

INSTANTIATE_TEST_SUITE_P(
    ConnectSequenceReports, Greeting,
    ::testing::Values(GreetingCase{"EndReportedFollowsByHalfASecond", 1.0, 3, 1, 1.5},
                      GreetingCase{"NoEndReportedWaitsTheSequenceAndTwoSeconds", -1, 3, 1, -1},
                      GreetingCase{"AnotherSequencesEndIsIgnored", 1.0, 4, 1, -1},
                      GreetingCase{"AnEndOnAnotherPlayerIsIgnored", 1.0, 3, 2, -1},
                      GreetingCase{"AnEndAfterTheGreetingAddsNothing",
                                   kelvan::SequenceTimes::GetTotalDuration(3) + 2.5, 3, 1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Authentication, TheConnectSequencesEndBeforeAcceptanceStillLeadsTheGreeting) {
    ConnectToy();
    engine.StepSeconds(1.0);
    AnswerAuthentication(0);
    engine.StepSeconds(1.0);
    SequenceEnded(3);
    const double ended = Now();
    engine.StepSeconds(5);
    AnswerAuthentication(1);
    engine.StepSeconds(FallbackGreetingDelay() + 1);
    const auto greetings = Greetings();
    ASSERT_EQ(greetings.size(), 1u) << "the acceptance's own greeting finds it played";
    EXPECT_NEAR(greetings[0] - ended, 0.5, 2 * kFrame);
}

TEST_F(Authentication, EachNewPairingGreetsAgain) {
    ConnectAcceptedToy();
    SequenceEnded(3);
    engine.StepSeconds(1);
    ASSERT_EQ(Greetings().size(), 1u);
    central->Drop();
    engine.StepSeconds(3.5);  // the link starts again and the search with it
    ASSERT_EQ(controller().state, pairingState::DETECTING_STATE);
    ConnectAcceptedToy();
    SequenceEnded(3);
    engine.StepSeconds(1);
    EXPECT_EQ(Greetings().size(), 2u);
}

}  // namespace
}  // namespace pairingtest
