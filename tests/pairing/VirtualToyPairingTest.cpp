// The pairing scene against the virtual toy: the whole way from the search to the main menu,
// and the watch over the toy afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "PairingFixture.h"
#include "RecordingCentral.h"
#include "main/kit/ToyProvider.h"
#include "sim/VirtualWorld.h"

namespace pairingtest {
namespace {

using ::testing::ElementsAre;
using Bytes = platform::BleCentral::Bytes;

constexpr double kFrame = 1.0 / 60;
// The greeting on the wire: play high-level sequence 194.
const Bytes kGreeting{0x17, 0x01, 0xC2, 0x00};

struct VirtualToyPairing : ::testing::Test, PairingEngine {
    std::shared_ptr<sim::VirtualWorld> world = std::make_shared<sim::VirtualWorld>();
    RecordingCentral* central = nullptr;
    std::vector<double> connectSequenceEnds;
    engine::ScopedSubscription sequenceWatch;

    VirtualToyPairing() {
        kelvan::ProvideToy(engine, kelvan::ToyBackend::Sim, world, {},
                           kelvan::WrapIn(engine, central));
    }

    void Open() {
        OpenPairingOverSplash();
        sequenceWatch = engine::ScopedSubscription(
            link().OnSequenceEnded, [this](kelvan::BLECodes::SequenceType type, std::uint16_t id) {
                if (type == kelvan::BLECodes::SequenceType::HIGH_LEVEL && id == 3)
                    connectSequenceEnds.push_back(Now());
            });
    }
    // From the search to the main menu with a toy that has to be told to accept the phone.
    void PairNewToy() {
        ASSERT_TRUE(StepUntil([&] { return Shown("toyDetectedPressButtonPopup"); }, 10));
        world->control().PressPairingButton();
        ASSERT_TRUE(StepUntil([&] { return Shown("toyConnectedPopup"); }, 3));
        ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "MainMenuScene"; }, 3));
    }
    int Count(const std::vector<std::string>& list, std::string_view item) const {
        return static_cast<int>(std::count(list.begin(), list.end(), item));
    }
};

TEST_F(VirtualToyPairing, ANewToyIsAcceptedAfterItsButtonAndGreetedAfterItsConnectSequence) {
    Open();
    ASSERT_TRUE(StepUntil([&] { return Shown("toyDetectedPressButtonPopup"); }, 10));
    engine.StepSeconds(0.1);
    EXPECT_TRUE(world->firmware().awaitingPairingButton()) << "the app asked to be accepted";
    EXPECT_FALSE(link().GetIsAuthenticated());
    world->control().PressPairingButton();
    ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "MainMenuScene"; }, 5));
    EXPECT_TRUE(link().GetIsAuthenticated());
    EXPECT_TRUE(Shown("toyConnectedPopup"));
    EXPECT_FALSE(Shown("toyDetectedPressButtonPopup"));

    ASSERT_TRUE(StepUntil([&] { return !central->WriteTimesOf(kGreeting).empty(); }, 10));
    engine.StepSeconds(10);
    const auto greetings = central->WriteTimesOf(kGreeting);
    ASSERT_EQ(greetings.size(), 1u);
    ASSERT_EQ(connectSequenceEnds.size(), 1u) << "the toy plays its own connect sequence";
    EXPECT_NEAR(greetings[0] - connectSequenceEnds[0], 0.5, 2 * kFrame);
    EXPECT_EQ(Count(EventsSent(), "Buddy_Connected"), 1);
}

TEST_F(VirtualToyPairing, WithoutAToyTheHintComesAtFiveSecondsAndTheFailureAtTen) {
    world->control().PowerOff();
    Open();
    const double start = Now();
    ASSERT_TRUE(StepUntil([&] { return Shown("holdNearToyPopup"); }, 6));
    EXPECT_NEAR(Now() - start, 5.0, 2 * kFrame);
    ASSERT_TRUE(StepUntil([&] { return Shown("toyNotDetectedPopup"); }, 6));
    EXPECT_NEAR(Now() - start, 10.0, 2 * kFrame);
    ASSERT_TRUE(ui.Click("PlayWithoutToy"));
    EXPECT_TRUE(StepUntil([&] { return ActiveScene() == "MainMenuScene"; }, 3));
    EXPECT_FALSE(link().IsConnectedToToy());
}

TEST_F(VirtualToyPairing, ASwitchedOffToyIsMournedSearchedForAgainAndWelcomedBackWithoutTheButton) {
    Open();
    PairNewToy();
    ASSERT_TRUE(ui.Click("OnToyConnectedClosePopupButtonClicked"));
    engine.StepSeconds(1);
    audio->ClearCalls();

    world->control().PowerOff();
    ASSERT_TRUE(StepUntil([&] { return Shown("toyDisconnectedPopup"); }, 2));
    const double lost = Now();
    EXPECT_EQ(PlayedCount("VO Ch3_Final_DxVox_BX_Sor_sorry"), 1);
    EXPECT_EQ(ActiveScene(), "MainMenuScene");
    const auto scansBefore = central->scanTimes.size();
    ASSERT_TRUE(StepUntil([&] { return central->scanTimes.size() > scansBefore; }, 4));
    EXPECT_NEAR(central->scanTimes.back() - lost, 3.0, 3 * kFrame);

    world->control().PowerOn();
    ASSERT_TRUE(StepUntil([&] { return Shown("toyConnectedPopup"); }, 10));
    EXPECT_FALSE(Shown("toyDetectedPressButtonPopup")) << "the toy remembers this phone";
    EXPECT_EQ(ActiveScene(), "MainMenuScene");
}

TEST_F(VirtualToyPairing, AKnockedOverToyShowsTheFallPopupWithTheVoiceLineAndReportsItOnce) {
    Open();
    PairNewToy();
    ASSERT_TRUE(ui.Click("OnToyConnectedClosePopupButtonClicked"));
    engine.StepSeconds(1);
    audio->ClearCalls();

    world->control().KnockOver(sim::Posture::OnSide);
    ASSERT_TRUE(StepUntil([&] { return Shown("toyFallenOverPopup"); }, 2));
    engine.StepSeconds(1.5);
    EXPECT_EQ(PlayedCount("VO Ch3_Final_DxVox_BX_N_n_no_thank_you"), 1) << "the very first fall";
    EXPECT_EQ(settings->GetInt("CollisionPopupCount", 0), 1);
    EXPECT_EQ(Count(EventsSent(), "Buddy_Fell"), 1);
    EXPECT_FALSE(ui.Click("SceneButton")) << "the popup covers the main menu";

    world->control().SetUpright();
    EXPECT_TRUE(StepUntil([&] { return !Shown("toyFallenOverPopup"); }, 2));
    world->control().KnockOver(sim::Posture::OnBack);
    ASSERT_TRUE(StepUntil([&] { return Shown("toyFallenOverPopup"); }, 2));
    engine.StepSeconds(1.5);
    EXPECT_EQ(PlayedCount("VO Ch3_Final_DxVox_BX_N_n_no_thank_you"), 1) << "second of five";
    EXPECT_EQ(settings->GetInt("CollisionPopupCount", 0), 2);
}

TEST_F(VirtualToyPairing, BluetoothOffAsksToTurnItOnAndTheAllowButtonLeadsToTheToy) {
    world->control().RadioOff();
    Open();
    engine.StepSeconds(0.6);
    EXPECT_THAT(ShownPopups(), ElementsAre("turnOnBTPopup"));
    EXPECT_EQ(controller().state, pairingState::BLE_OFF_STATE);
    ASSERT_TRUE(ui.Click("OnBLEEnabledOKButtonClicked"));
    EXPECT_TRUE(world->radio().isOn());
    ASSERT_TRUE(StepUntil([&] { return link().IsConnectedToToy(); }, 6));
    PairNewToy();
}

}  // namespace
}  // namespace pairingtest
