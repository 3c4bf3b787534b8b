#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "menus/AnimateMenuController.h"
#include "menus/PlayMenuScene.h"
#include "menus/PlayMenuSceneController.h"
#include "ui/ScrollSnap.h"

namespace menutest {
namespace {

using kelvan::AUDIO;
using kelvan::CHANNEL;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

constexpr double kFrame = 1.0 / 60;

// The main menu's fixture with the games menu registered as well.
struct PlayMenu : MenuFixture {
    PlayMenu() {
        engine.RegisterScene(std::string(kelvan::SceneNames::PlayMenuScene),
                             &kelvan::BuildPlayMenuScene);
    }
    // Loads the games menu and runs its first frame.
    void EnterPlayMenu() {
        engine.LoadScene(kelvan::SceneNames::PlayMenuScene);
        engine.StepFrames(1);
        ASSERT_EQ(ActiveScene(), kelvan::SceneNames::PlayMenuScene);
    }
    // The games menu open and zoomed in, with nothing heard or loaded yet.
    void Open() {
        EnterPlayMenu();
        engine.StepSeconds(1.5);
        audio->ClearCalls();
        scenes.clear();
    }
    kelvan::ScrollSnap& Snap() {
        auto* snap = engine.FindObjectOfType<kelvan::ScrollSnap>();
        if (!snap) throw std::logic_error("no scroll-snap menu");
        return *snap;
    }
    kelvan::AnimateMenuController& Zoom() {
        auto* zoom = engine.FindObjectOfType<kelvan::AnimateMenuController>();
        if (!zoom) throw std::logic_error("no menu zoom");
        return *zoom;
    }
    std::optional<double> SceneAt(std::string_view name) const {
        for (const auto& [time, scene] : scenes)
            if (scene == name) return time;
        return std::nullopt;
    }
    int Count(const std::string& summary, std::size_t first = 0) const {
        const auto calls = AudioSince(first);
        return static_cast<int>(std::count(calls.begin(), calls.end(), summary));
    }
};

// -------------------------------------------------------------------------------- Opening

TEST_F(PlayMenu, LoopsTheGamesMusicOnlyWhenItIsNotAlreadyPlaying) {
    struct Case {
        const char* what;
        std::optional<AUDIO> playingFirst;
        bool loopsOnEntry;
    };
    for (const Case& c :
         {Case{"silence", std::nullopt, true},
          Case{"back from a game, the loop still playing", AUDIO::Kelvane30secLoop_V3, false},
          Case{"the main menu's loop playing", AUDIO::Kelvane30secLoop_V3ALT, true}}) {
        kelvan::AudioManager* manager = kelvan::AudioManager::Instance();
        manager->Stop(CHANNEL::MUSIC);
        engine.StepFrames(1);
        if (c.playingFirst) manager->Loop(CHANNEL::MUSIC, *c.playingFirst);
        engine.StepFrames(1);
        const std::size_t first = audio->calls().size();
        EnterPlayMenu();
        engine.StepSeconds(0.5);
        EXPECT_EQ(Count("loop MUSIC Kelvane30secLoop_V3", first), c.loopsOnEntry ? 1 : 0) << c.what;
        EXPECT_THAT(AudioSince(first), Not(Contains("stop MUSIC"))) << c.what;
        EXPECT_TRUE(manager->IsClipPlaying(CHANNEL::MUSIC, AUDIO::Kelvane30secLoop_V3)) << c.what;
    }
}

TEST_F(PlayMenu, ZoomsTheMenuInFromTinyOnceAFifthOfASecondHasPassed) {
    EnterPlayMenu();
    EXPECT_EQ(Zoom().menu()->alpha, 0.0f) << "hidden until the zoom";
    engine.StepSeconds(0.2 - 2 * kFrame);
    EXPECT_FALSE(Zoom().isAnimating()) << "not before 0.2 s";
    engine.StepSeconds(3 * kFrame);
    EXPECT_TRUE(Zoom().isAnimating());
    EXPECT_LT(Zoom().rectTransform().localScale.x, 0.1f);
    engine.StepSeconds(1.1);
    EXPECT_EQ(Zoom().menu()->alpha, 1.0f);
    EXPECT_EQ(Zoom().rectTransform().localScale, (engine::Vector3{1, 1, 1}));
}

TEST_F(PlayMenu, OpensOnTheStoredPanel) {
    for (int panel : {0, 1, 2}) {
        game->LastSelectedPlayMenuPanel = panel;
        EnterPlayMenu();
        engine.StepFrames(1);
        EXPECT_EQ(Snap().PanelCount(), kelvan::PlayMenuSceneController::GAME_COUNT);
        EXPECT_EQ(Snap().CurrentPage(), panel);
    }
}

TEST_F(PlayMenu, MovingToAnotherPanelClicks) {
    game->LastSelectedPlayMenuPanel = 0;
    Open();
    Snap().NextScreen();
    engine.StepSeconds(1);
    EXPECT_EQ(Snap().CurrentPage(), 1);
    EXPECT_THAT(AudioSince(0), ElementsAre("play SFX SFX_ButtonPress"));
}

// ------------------------------------------------------------------------------ The games

struct GameCase {
    const char* button;
    const char* scene;
    int panel;
    bool stopsMusic;
};

void PrintTo(const GameCase& c, std::ostream* os) {
    *os << c.button;
}

class PlayMenuGame : public PlayMenu, public ::testing::WithParamInterface<GameCase> {};

TEST_P(PlayMenuGame, StoresThePanelAndLoadsTheGameAQuarterSecondLater) {
    const GameCase& c = GetParam();
    game->LastSelectedPlayMenuPanel = c.panel;
    Open();
    game->LastSelectedPlayMenuPanel = -1;
    ASSERT_TRUE(ui.Click(c.button));
    const double pressedAt = Now();

    EXPECT_THAT(AudioSince(0), ElementsAre("play SFX SFX_ModeEnter"));
    EXPECT_EQ(game->LastSelectedPlayMenuPanel, c.panel);
    EXPECT_EQ(game->GetNextSceneToLoad(), c.scene);
    EXPECT_EQ(game->GetPreviousScene(), kelvan::SceneNames::PlayMenuScene);
    engine.StepSeconds(0.15);
    EXPECT_TRUE(Zoom().isAnimating()) << "zooming out";
    EXPECT_EQ(ActiveScene(), kelvan::SceneNames::PlayMenuScene) << "not before 0.25 s";

    engine.StepSeconds(2);
    ASSERT_TRUE(SceneAt(kelvan::SceneNames::LoadingScene).has_value());
    EXPECT_NEAR(*SceneAt(kelvan::SceneNames::LoadingScene), pressedAt + 0.25, kFrame + 1e-6);
    const double stoppedAt = AudioTime("stop MUSIC", pressedAt);
    if (c.stopsMusic)
        EXPECT_NEAR(stoppedAt, pressedAt + 0.5, kFrame + 1e-6) << "a 0.5 s fade";
    else
        EXPECT_LT(stoppedAt, 0.0) << "the music keeps playing";
    // No game scene is there yet: the loading scene says so and stays.
    EXPECT_EQ(ActiveScene(), kelvan::SceneNames::LoadingScene);
    EXPECT_TRUE(std::any_of(deviceLog.begin(), deviceLog.end(), [&](const std::string& line) {
        return line.find("'" + std::string(c.scene) + "' couldn't be loaded") != std::string::npos;
    }));
}

INSTANTIATE_TEST_SUITE_P(
    EveryGame, PlayMenuGame,
    ::testing::Values(GameCase{"PlayMenu_HotAndColdBTN", "HotAndColdScene", 0, false},
                      GameCase{"PlayMenu_ImpressionsBTN", "ImpressionsScene", 1, true},
                      GameCase{"PlayMenu_FindTheBallBTN", "FindTheBallScene", 2, false}),
    [](const auto& info) { return std::string(info.param.button); });

TEST_F(PlayMenu, AGameNumberOutsideTheGamesIsIgnored) {
    Open();
    auto* controller = engine.FindObjectOfType<kelvan::PlayMenuSceneController>();
    ASSERT_NE(controller, nullptr);
    for (int game_number : {-1, 3, 1000})
        controller->OnButtonClicked(game_number);
    engine.StepSeconds(1);
    EXPECT_TRUE(AudioSince(0).empty());
    EXPECT_FALSE(SceneAt(kelvan::SceneNames::LoadingScene).has_value());
    EXPECT_FALSE(Zoom().isAnimating());
}

// ----------------------------------------------------------------------------------- Back

TEST_F(PlayMenu, TheBackButtonAndTheBackKeyFadeTheMusicAndLeaveForTheMainMenuAfterHalfASecond) {
    for (const bool key : {false, true}) {
        const char* what = key ? "back key" : "back button";
        Open();
        double pressedAt = 0;
        if (key) {
            engine.input().BackKey();
            engine.StepFrames(1);
            pressedAt = Now();
        } else {
            ASSERT_TRUE(ui.Click("OnBackButtonClicked"));
            pressedAt = Now();
        }
        EXPECT_THAT(AudioSince(0), ElementsAre("play SFX SFX_Back")) << what;
        EXPECT_EQ(game->GetNextSceneToLoad(), kelvan::SceneNames::MainMenuScene) << what;
        engine.StepSeconds(0.15);
        EXPECT_TRUE(Zoom().isAnimating()) << what;
        engine.StepSeconds(0.25);
        EXPECT_FALSE(SceneAt(kelvan::SceneNames::LoadingScene).has_value())
            << what << ": not before 0.5 s";

        engine.StepSeconds(2);
        ASSERT_TRUE(SceneAt(kelvan::SceneNames::LoadingScene).has_value()) << what;
        EXPECT_NEAR(*SceneAt(kelvan::SceneNames::LoadingScene), pressedAt + 0.5, kFrame + 1e-6)
            << what;
        EXPECT_NEAR(AudioTime("stop MUSIC", pressedAt), pressedAt + 0.5, kFrame + 1e-6)
            << what << ": a 0.5 s fade";
        EXPECT_EQ(ActiveScene(), kelvan::SceneNames::MainMenuScene) << what;
    }
}

TEST_F(PlayMenu, TheMainMenuPlayPanelLeadsHereAndBackReopensOnThePlayPanel) {
    ConnectToy();
    EnterMenu();
    engine.StepSeconds(1.5);
    ASSERT_TRUE(ui.Click("MainMenu_PlayBTN"));
    engine.StepSeconds(2);
    ASSERT_EQ(ActiveScene(), kelvan::SceneNames::PlayMenuScene);
    engine.StepSeconds(1.5);
    ASSERT_TRUE(ui.Click("OnBackButtonClicked"));
    engine.StepSeconds(2);
    ASSERT_EQ(ActiveScene(), kelvan::SceneNames::MainMenuScene);
    engine.StepFrames(1);
    EXPECT_EQ(Snap().CurrentPage(), 4);
}

}  // namespace
}  // namespace menutest
