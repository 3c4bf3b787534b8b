// The watch over the toy that outlives the pairing scene: a lost toy from any scene, and the
// toy falling over.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PairingFixture.h"
#include "app/GameManager.h"

namespace pairingtest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr double kFrame = 1.0 / 60;
constexpr std::uint8_t kOnNose = 0x02, kOnBack = 0x04, kUpright = 0x08, kOnSide = 0x20;
constexpr std::uint8_t kHitObject = 0x40;

// An accepted toy, the main menu up and the first popups closed.
struct ToyWatch : HandPlayedPairing {
    ToyWatch() {
        OpenPairingOverSplash();
        engine.StepSeconds(1);
        ConnectAcceptedToy();
        engine.StepSeconds(2);
        controller().DeactivateAllPopups();
        audio->ClearCalls();
        analytics->Clear();
        scenesLoaded.clear();
    }
    void GoTo(const char* scene) {
        engine.LoadScene(scene);
        engine.StepFrames(1);
        scenesLoaded.clear();
    }
    int CollisionPopupCount() const { return settings->GetInt("CollisionPopupCount", 0); }
    int FellEvents() const {
        const auto events = EventsSent();
        return static_cast<int>(std::count(events.begin(), events.end(), "Buddy_Fell"));
    }
};

TEST_F(ToyWatch, ThePopupsAndTheControllerOutliveThePairingScene) {
    EXPECT_EQ(ActiveScene(), "MainMenuScene");
    EXPECT_EQ(engine.GetSceneByName("PairingScene"), nullptr);
    EXPECT_EQ(engine.GetSceneByName("SplashScene"), nullptr);
    EXPECT_TRUE(log.Has("Don't Destroy on Load the popups"));
    for (const char* name :
         {"PopupCanvas", "PairingSceneController", "toyDisconnectedPopup", "toyFallenOverPopup",
          "parentalGatePopup", "functionUnavailablePopup", "turnOnBTPopup"})
        EXPECT_EQ(engine.FindAll(name, true).size(), 1u) << name;
    EXPECT_EQ(&controller(), kelvan::PairingSceneController::Instance());
}

// Where the user is when the toy is lost, and where that leaves them.
struct LossCase {
    const char* scene;
    bool backToMainMenu;
};

class ToyLost : public ToyWatch, public ::testing::WithParamInterface<LossCase> {};

TEST_P(ToyLost, ShowsTheDisconnectedPopupAndLeavesTheToyScenesForTheMainMenu) {
    GoTo(GetParam().scene);
    controller().ShowFunctionUnavailablePopup();
    central->Drop();
    EXPECT_THAT(ShownPopups(), ElementsAre("toyDisconnectedPopup"));
    EXPECT_THAT(Played(),
                ElementsAre("SFX SFX_Popup", "SFX SFX_Popup", "VO Ch3_Final_DxVox_BX_Sor_sorry"));
    engine.StepSeconds(2);
    EXPECT_EQ(ActiveScene(), GetParam().backToMainMenu ? "MainMenuScene" : GetParam().scene);
    if (GetParam().backToMainMenu) {
        ASSERT_FALSE(scenesLoaded.empty());
        EXPECT_EQ(scenesLoaded.front(), "LoadingScene");
        EXPECT_EQ(kelvan::GameManager::Instance()->GetPreviousScene(), GetParam().scene);
    } else {
        EXPECT_THAT(scenesLoaded, IsEmpty());
    }
    EXPECT_TRUE(Shown("toyDisconnectedPopup")) << "over whatever scene is up";
}

INSTANTIATE_TEST_SUITE_P(FromEachKindOfScene, ToyLost,
                         ::testing::Values(LossCase{"BuddyControlScene", true},
                                           LossCase{"UnderTheHoodScene", true},
                                           LossCase{"PhotoboothScene", false},
                                           LossCase{"MainMenuScene", false},
                                           LossCase{"SettingsScene", false}),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST_F(ToyWatch, TheToyScenesReturnHalfASecondAfterTheLoss) {
    GoTo("BuddyControlScene");
    central->Drop();
    const double lost = Now();
    ASSERT_TRUE(StepUntil([&] { return !scenesLoaded.empty(); }, 2));
    EXPECT_NEAR(Now() - lost, 0.5, 2 * kFrame);
}

TEST_F(ToyWatch, ASecondLossWhileThePopupIsUpSaysSorryOnlyOnce) {
    central->Drop();
    controller().ToyDisconnected();
    EXPECT_EQ(PlayedCount("VO Ch3_Final_DxVox_BX_Sor_sorry"), 1);
    EXPECT_EQ(PlayedCount("SFX SFX_Popup"), 1);
    EXPECT_TRUE(Shown("toyDisconnectedPopup"));
}

TEST_F(ToyWatch, TheDisconnectedPopupCoversTheSceneUntilClosed) {
    central->Drop();
    EXPECT_FALSE(ui.Click("SceneButton")) << "the main menu under the popup takes no press";
    ASSERT_TRUE(ui.Click("OnToyDisconnectedClosePopupButtonClicked"));
    EXPECT_THAT(ShownPopups(), IsEmpty());
    EXPECT_EQ(controller().state, pairingState::IDLE_STATE);
    EXPECT_TRUE(ui.Click("SceneButton"));
}

TEST_F(ToyWatch, TheLinkStartsOverThreeSecondsAfterTheLossAndThePairingFlowScansAgain) {
    central->Drop();
    const double lost = Now();
    const int scans = central->scans;
    ASSERT_TRUE(StepUntil([&] { return central->scans > scans; }, 4));
    EXPECT_NEAR(Now() - lost, 3.0, 2 * kFrame);
    EXPECT_EQ(controller().state, pairingState::DETECTING_STATE);
    EXPECT_TRUE(StepUntil([&] { return Shown("holdNearToyPopup"); }, 6))
        << "the search hints start over once the search does";
    EXPECT_NEAR(Now() - lost, 3.0 + 5.0, 2 * kFrame);
}

TEST_F(ToyWatch, ALossStopsThePendingPostureRequest) {
    AnswerAuthentication(1);  // accepted again: a posture request is due in a second
    ASSERT_TRUE(controller().IsRoutineRunning("RequestGestureStateAfterDelay"));
    central->Drop();
    EXPECT_FALSE(controller().IsRoutineRunning("RequestGestureStateAfterDelay"));
}

// What the fall popup does with the stored collision-popup count.
struct FallCountCase {
    int storedBefore;
    bool voiceLine;
    int storedAfter;
};

class FallCount : public ToyWatch, public ::testing::WithParamInterface<FallCountCase> {};

TEST_P(FallCount, TheVoiceLineComesWithEveryFifthPopupCountedAcrossLaunches) {
    settings->SetInt("CollisionPopupCount", GetParam().storedBefore);
    Gesture(kOnSide);
    EXPECT_THAT(ShownPopups(), ElementsAre("toyFallenOverPopup"));
    EXPECT_EQ(CollisionPopupCount(), GetParam().storedAfter);
    engine.StepSeconds(1.1);
    EXPECT_EQ(PlayedCount("VO Ch3_Final_DxVox_BX_N_n_no_thank_you"), GetParam().voiceLine ? 1 : 0);
    EXPECT_EQ(PlayedCount("SFX SFX_Popup"), 1);
}

INSTANTIATE_TEST_SUITE_P(StoredCounts, FallCount,
                         ::testing::Values(FallCountCase{0, true, 1}, FallCountCase{1, false, 2},
                                           FallCountCase{4, false, 5}, FallCountCase{5, true, 1},
                                           FallCountCase{10, true, 1}, FallCountCase{7, false, 8},
                                           FallCountCase{-3, true, 1}),
                         [](const auto& info) {
                             const int n = info.param.storedBefore;
                             return (n < 0 ? "Minus" : "") + std::to_string(n < 0 ? -n : n);
                         });

TEST_F(ToyWatch, FirstUseGivesTheVoiceLineAndFiveMoreFallsBringItBack) {
    std::vector<bool> voiced;
    for (int fall = 0; fall < 7; ++fall) {
        audio->ClearCalls();
        Gesture(kOnBack);
        engine.StepSeconds(1.1);
        voiced.push_back(PlayedCount("VO Ch3_Final_DxVox_BX_N_n_no_thank_you") == 1);
        Gesture(kUpright);
        engine.StepFrames(1);
    }
    EXPECT_THAT(voiced, ElementsAre(true, false, false, false, false, true, false));
    EXPECT_EQ(CollisionPopupCount(), 2);
}

// Which gesture states count as fallen: the nose, back and side bits of byte 1 only.
struct PostureCase {
    const char* name;
    std::uint8_t byte1;
    std::uint8_t byte2;
    bool fallen;
};

class Posture : public ToyWatch, public ::testing::WithParamInterface<PostureCase> {};

TEST_P(Posture, OnlyLyingOnNoseBackOrSideCountsAsFallen) {
    Gesture(GetParam().byte1, GetParam().byte2);
    EXPECT_EQ(Shown("toyFallenOverPopup"), GetParam().fallen);
}

INSTANTIATE_TEST_SUITE_P(
    GestureBytes, Posture,
    ::testing::Values(
        PostureCase{"OnNose", kOnNose, 0, true}, PostureCase{"OnBack", kOnBack, 0, true},
        PostureCase{"OnSide", kOnSide, 0, true},
        PostureCase{"OnSideAndHit", kOnSide | kHitObject, 0, true},
        PostureCase{"Upright", kUpright, 0, false}, PostureCase{"HitObject", kHitObject, 0, false},
        PostureCase{"UpsideDown", 0x10, 0, false}, PostureCase{"LowG", 0x01, 0, false},
        PostureCase{"Shaken", 0x80, 0, false}, PostureCase{"PickedUp", 0, 0x02, false},
        PostureCase{"AllOfByte2", 0, 0xFF, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToyWatch, RepeatedFallReportsShowOnePopupAndReportTheFallOnce) {
    Gesture(kOnSide);
    Gesture(kOnSide | kHitObject);
    Gesture(kOnBack);
    EXPECT_EQ(PlayedCount("SFX SFX_Popup"), 1);
    EXPECT_EQ(FellEvents(), 1);
    EXPECT_EQ(CollisionPopupCount(), 1);
    EXPECT_TRUE(log.Has("FALLEN data1: 32, data2: 0"));
}

TEST_F(ToyWatch, ADismissedFallPopupStaysAwayUntilTheToyIsUprightAgain) {
    Gesture(kOnSide);
    ASSERT_TRUE(ui.Click("OnToyFallenOverOKButtonClicked"));
    EXPECT_FALSE(Shown("toyFallenOverPopup"));
    EXPECT_FALSE(controller().isToyFallenOverPopupEnabled);
    Gesture(kOnBack);
    EXPECT_FALSE(Shown("toyFallenOverPopup")) << "not reported upright in between";
    Gesture(kUpright);
    Gesture(kOnNose);
    EXPECT_TRUE(Shown("toyFallenOverPopup"));
    EXPECT_EQ(FellEvents(), 2) << "dismissing the popup allows the next fall to be reported";
}

TEST_F(ToyWatch, StandingUpHidesThePopupAndTheVoiceLineIsDropped) {
    settings->SetInt("CollisionPopupCount", 0);
    Gesture(kOnSide);
    engine.StepSeconds(0.5);
    Gesture(kUpright);
    EXPECT_FALSE(Shown("toyFallenOverPopup"));
    engine.StepSeconds(1);
    EXPECT_EQ(PlayedCount("VO Ch3_Final_DxVox_BX_N_n_no_thank_you"), 0);
}

TEST_F(ToyWatch, AToyThatHasNotAcceptedThePhoneShowsNoFallPopup) {
    AnswerAuthentication(0);
    controller().DeactivateAllPopups();
    Gesture(kOnSide);
    EXPECT_FALSE(Shown("toyFallenOverPopup"));
    EXPECT_EQ(FellEvents(), 0);
}

TEST_F(ToyWatch, ATooShortGestureMessageIsIgnored) {
    const std::uint8_t shortMessage[] = {2, kOnSide};
    link().OnGestureStateReceived.Raise(shortMessage);
    EXPECT_FALSE(Shown("toyFallenOverPopup"));
    EXPECT_EQ(CollisionPopupCount(), 0);
}

TEST_F(ToyWatch, LosingTheToyTakesTheFallPopupAwayAndAllowsItAgain) {
    Gesture(kOnSide);
    ASSERT_TRUE(ui.Click("OnToyFallenOverOKButtonClicked"));
    central->Drop();
    EXPECT_TRUE(controller().isToyFallenOverPopupEnabled);
    EXPECT_FALSE(Shown("toyFallenOverPopup"));
    engine.StepSeconds(3.5);
    ConnectAcceptedToy();
    Gesture(kOnSide);
    EXPECT_TRUE(Shown("toyFallenOverPopup"));
}

TEST_F(ToyWatch, OtherScenesCanShowTheFunctionUnavailablePopup) {
    controller().ShowFunctionUnavailablePopup();
    EXPECT_THAT(ShownPopups(), ElementsAre("functionUnavailablePopup"));
    EXPECT_THAT(Played(), ElementsAre("SFX SFX_Popup"));
    ASSERT_TRUE(ui.Click("OnFunctionUnavailableOKButtonClicked"));
    EXPECT_THAT(ShownPopups(), IsEmpty());
    EXPECT_THAT(Played(), ElementsAre("SFX SFX_Popup", "SFX SFX_ButtonPress"));
}

}  // namespace
}  // namespace pairingtest
