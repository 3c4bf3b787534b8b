#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/BallGamesDebug.h"
#include "app/Constants.h"
#include "engine/ui/Text.h"
#include "tests/games/FindTheBallSceneFixture.h"
#include "tests/support/CoreSingletonsReset.h"

namespace {

using findtheballtest::FindTheBallSceneFixture;
using findtheballtest::SilenceSqueakAnswer;
using kelvan::FindTheBallController;
namespace Commands = kelvan::Commands;

std::optional<double> SceneAt(const std::vector<std::pair<double, std::string>>& scenes,
                              std::string_view name) {
    for (const auto& [time, scene] : scenes)
        if (scene == name) return time;
    return std::nullopt;
}

// ------------------------------------------------------------------------ Repeated commands

TEST_F(FindTheBallSceneFixture, WhileNoGameRunsTheStopGoesOutAtTheDriveScenesRateNotEveryFrame) {
    ConnectToy();
    Enter();
    // The instructions: no game and no ball check.
    const std::size_t mark = Mark();
    engine.StepSeconds(1.0);
    const int stops = CountSince(mark, Commands::SetRCDrivingSpeedAndDirection(0, 0));
    const int perSecond = static_cast<int>(1000.0f / kelvan::Constants::MSEC_BETWEEN_BLE_UPDATES);
    EXPECT_GE(stops, perSecond - 2);
    EXPECT_LE(stops, perSecond + 1) << "at most one per sampling interval, not 60";
    EXPECT_TRUE(link->isStayingInAppMode);
}

TEST_F(FindTheBallSceneFixture, TheFirstStopOfAnIdleSpellGoesOutAtOnce) {
    ConnectToy();
    StartGame();
    engine.StepSeconds(1);
    const std::size_t mark = Mark();
    Shared().BallFoundState = 1;
    engine.StepFrames(2);
    // The result's own stop and the idle repeat's first, with no wait between them.
    EXPECT_GE(CountSince(mark, Commands::SetRCDrivingSpeedAndDirection(0, 0)), 2);
}

TEST_F(FindTheBallSceneFixture, TheSqueakQueryRepeatsAtTheDriveScenesRateUntilAnswered) {
    Survivor("SilentToy").AddComponent<SilenceSqueakAnswer>();
    ConnectToy();
    const std::size_t mark = Mark();
    Enter();
    engine.StepSeconds(1.0);
    const int queries = CountSince(mark, Commands::GetSqueakLevel());
    EXPECT_GE(queries, 18);
    EXPECT_LE(queries, 22);
    EXPECT_FALSE(controller->SqueakRx);
    EXPECT_EQ(CountSince(mark, Commands::SetSqueakLevel(0)), 0) << "the level is left alone";
}

TEST_F(FindTheBallSceneFixture, AnAnsweredSqueakLevelIsSilencedForTheGameAndNotAskedAgain) {
    world->control().SetSqueakLevel(3);
    ConnectToy();
    const std::size_t mark = Mark();
    Enter();
    engine.StepSeconds(0.5);
    ASSERT_TRUE(controller->SqueakRx);
    EXPECT_EQ(link->Global_SqueakLevel, 3);
    EXPECT_EQ(CountSince(mark, Commands::SetSqueakLevel(0)), 1);
    const std::size_t later = Mark();
    engine.StepSeconds(1.0);
    EXPECT_EQ(CountSince(later, Commands::GetSqueakLevel()), 0);
}

// --------------------------------------------------------------------------------- Back

TEST_F(FindTheBallSceneFixture, BackRestoresTheSqueakLevelOnlyWhenItWasReceived) {
    struct Case {
        bool answered;
        const char* what;
    };
    for (const Case& c : {Case{true, "answered"}, Case{false, "never answered"}}) {
        LongLivedApp::scenes.clear();
        if (!c.answered && !engine.Find("SilentToy"))
            Survivor("SilentToy").AddComponent<SilenceSqueakAnswer>();
        world->control().SetSqueakLevel(3);
        if (!link->IsConnectedToToy()) ConnectToy();
        Enter();
        engine.StepSeconds(0.5);
        ASSERT_EQ(controller->SqueakRx, c.answered) << c.what;
        const std::size_t mark = Mark();
        const std::size_t sounds = audio->calls().size();
        ASSERT_TRUE(ui.Click("OnBackButtonClicked"));
        const double pressedAt = Now();
        EXPECT_EQ(CountSince(mark, Commands::SetSqueakLevel(3)), c.answered ? 1 : 0) << c.what;
        EXPECT_GE(CountSince(mark, Commands::SetRCDrivingSpeedAndDirection(0, 0)), 1);
        EXPECT_FALSE(Shared().gameon);
        EXPECT_EQ(CountAudio(sounds, "play SFX SFX_Back"), 1);
        engine.StepSeconds(2);
        const auto loading = SceneAt(scenes, kelvan::SceneNames::LoadingScene);
        ASSERT_TRUE(loading.has_value()) << c.what;
        EXPECT_NEAR(*loading, pressedAt + 0.25, engine.FixedStep() + 1e-6);
        EXPECT_EQ(game->GetNextSceneToLoad(), kelvan::SceneNames::PlayMenuScene);
    }
}

TEST_F(FindTheBallSceneFixture, TheBackKeyLeavesDuringTheSearch) {
    StartGame();
    const std::size_t sounds = audio->calls().size();
    engine.input().BackKey();
    engine.StepFrames(3);
    EXPECT_EQ(CountAudio(sounds, "stop SFX_LOOP"), 1) << "the search loop ends";
    EXPECT_FALSE(Shared().gameon);
    EXPECT_EQ(game->GetNextSceneToLoad(), kelvan::SceneNames::PlayMenuScene);
}

// ---------------------------------------------------------------------- Toy events, debug

TEST_F(FindTheBallSceneFixture, TheToysSequenceEndReachesTheLogic) {
    Enter();
    logic->sequenceFlag = 0;
    link->OnSequenceEnded.Raise(kelvan::BLECodes::SequenceType::HIGH_LEVEL, 154);
    EXPECT_EQ(logic->sequenceFlag, 1);
}

TEST_F(FindTheBallSceneFixture, TheDebugPanelIsBuiltOnlyWithTheSwitchOn) {
    Enter();
    EXPECT_EQ(engine.Find("MyDebugWindow"), nullptr);
    EXPECT_EQ(engine.Find("OnFake_Collision"), nullptr);
    EXPECT_EQ(logic->debugWindow.get(), nullptr);

    kelvan::BallGamesDebug::SetForThisRun(engine, true);
    Enter();
    engine::GameObject* window = engine.Find("MyDebugWindow");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->CompareTag("MyDebugWindow"));
    EXPECT_EQ(logic->debugWindow.get(), window);
    CloseInstructions();
    ShowBall();
    ASSERT_TRUE(ui.Click("OnStartButtonPressed"));
    engine.StepFrames(2);
    EXPECT_NE(window->GetComponent<engine::Text>()->text.find("SubState LK_CHECK_IR"),
              std::string::npos);

    ASSERT_TRUE(ui.Click("OnFake_Collision"));
    EXPECT_EQ(link->CurrentGesture, 0) << "the logic acted on it and cleared it";
    EXPECT_EQ(logic->state, kelvan::FindTheBallLogic::GameState::GameState_ReverseStill);
    ASSERT_TRUE(ui.Click("OnFake_IR_LEFT"));
    EXPECT_EQ(logic->state, kelvan::FindTheBallLogic::GameState::GameState_SeenBall)
        << "a sighting while backing off starts the chase too";
    kelvan::BallGamesDebug::SetForThisRun(engine, false);
}

TEST_F(FindTheBallSceneFixture, TheStoredDebugSettingCountsOnlyWhenItIsOne) {
    for (const int value : {0, 2, 1}) {
        settings->SetInt("BallGamesDebug", value);
        EXPECT_EQ(kelvan::BallGamesDebug::IsOn(engine), value == 1) << value;
    }
}

TEST_F(FindTheBallSceneFixture, AFakeSightingDuringTheSweepStartsTheChase) {
    StartGame();
    engine.StepSeconds(0.5);
    ASSERT_EQ(logic->state, kelvan::FindTheBallLogic::GameState::GameState_TurningForwards);
    controller->OnFake_IR_CENTER();
    engine.StepFrames(1);
    EXPECT_EQ(logic->state, kelvan::FindTheBallLogic::GameState::GameState_SeenBall);
    EXPECT_FALSE(link->isStayingInAppMode) << "the toy chases by itself";
}

// --------------------------------------------------------------------------- Destruction

TEST_F(FindTheBallSceneFixture, LeavingTheSceneStopsItsRoutinesAndAllAudio) {
    StartGame();
    const std::size_t sounds = audio->calls().size();
    engine.LoadScene(kelvan::SceneNames::PlayMenuScene);
    engine.StepFrames(2);
    EXPECT_EQ(engine.FindObjectOfType<FindTheBallController>(), nullptr);
    EXPECT_GE(CountAudio(sounds, "stop SFX_LOOP"), 1);
}

}  // namespace

namespace {

TEST(FindTheBallWithoutALink, PlaysAWholeGameAndBringsNoLinkUp) {
    testsupport::CoreSingletonsReset reset;
    engine::Engine engine;
    engine.RegisterScene(std::string(kelvan::SceneNames::FindTheBallScene),
                         &kelvan::BuildFindTheBallScene);
    engine.LoadScene(kelvan::SceneNames::FindTheBallScene);
    engine.StepFrames(2);
    auto* game = engine.FindObjectOfType<FindTheBallController>();
    ASSERT_NE(game, nullptr);
    game->OnCloseInstructionsButtonClicked();
    engine.StepFrames(1);
    EXPECT_EQ(game->ShownCenterImage(), "ShowPressTheBall");
    game->OnFake_IR_CENTER();
    engine.StepFrames(1);
    ASSERT_EQ(game->ShownCenterImage(), "PlaceBall");
    game->OnStartButtonPressed();
    engine.StepSeconds(FindTheBallController::MAX_SEC_TO_PLAY + 1);
    EXPECT_EQ(game->ShownCenterImage(), "NotFound");
    game->OnFake_Collision();
    game->OnBackButtonClicked();
    engine.StepFrames(1);
    EXPECT_EQ(engine.FindObjectOfType<kelvan::BLEManager>(true), nullptr);
}

}  // namespace
