#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "app/Constants.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "menus/AnimateMenuController.h"
#include "menus/MainMenuController.h"
#include "protocol/Commands.h"
#include "ui/ScrollSnap.h"

namespace menutest {
namespace {

using kelvan::AUDIO;
using kelvan::CHANNEL;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

constexpr double kFrame = 1.0 / 60;

using MainMenuEntry = MenuFixture;

TEST_F(MainMenuEntry, EachEntryPlaysTheNextHelloOfTheRotationOnTheVoiceChannel) {
    const std::vector<std::string> expected{
        "play VO Ch3_Final_DxVox_BX_Hello", "play VO Ch3_Final_DxVox_BX_He_hello_02",
        "play VO Ch3_Final_DxVox_BX_Hello", "play VO Ch3_Final_DxVox_BX_He_hello_01",
        "play VO Ch3_Final_DxVox_BX_Hello"};
    for (const std::string& hello : expected) {
        EnterMenu();
        // The scene starts in the next frame; the zoom waits 0.2 s, the hello 1 s more.
        const double startsAt = Now() + kFrame;
        const std::size_t first = audio->calls().size();
        engine.StepSeconds(1.1);
        EXPECT_THAT(AudioSince(first), Not(Contains(hello))) << "not before 1.2 s";
        engine.StepSeconds(0.2);
        std::vector<std::string> voice;
        for (const std::string& call : AudioSince(first))
            if (call.starts_with("play VO")) voice.push_back(call);
        EXPECT_THAT(voice, ElementsAre(hello));
        EXPECT_NEAR(AudioTime(hello, startsAt), startsAt + 1.2, kFrame + 1e-6) << hello;
    }
}

TEST_F(MainMenuEntry, LoopsTheMenuMusicOnlyWhenItIsNotAlreadyPlaying) {
    struct Case {
        const char* what;
        bool playAlternativeLoopFirst;
        bool playOtherLoopFirst;
        bool loopsOnEntry;
    };
    for (const Case& c : {Case{"silence", false, false, true},
                          Case{"the menu loop already playing", true, false, false},
                          Case{"the games menu's loop playing", false, true, true}}) {
        kelvan::AudioManager* manager = kelvan::AudioManager::Instance();
        manager->Stop(CHANNEL::MUSIC);
        engine.StepFrames(1);
        if (c.playAlternativeLoopFirst)
            manager->Loop(CHANNEL::MUSIC, AUDIO::Kelvane30secLoop_V3ALT);
        if (c.playOtherLoopFirst) manager->Loop(CHANNEL::MUSIC, AUDIO::Kelvane30secLoop_V3);
        engine.StepFrames(1);
        const std::size_t first = audio->calls().size();
        EnterMenu();
        engine.StepSeconds(0.5);
        const auto calls = AudioSince(first);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "loop MUSIC Kelvane30secLoop_V3ALT"),
                  c.loopsOnEntry ? 1 : 0)
            << c.what;
        EXPECT_THAT(calls, Not(Contains("stop MUSIC"))) << c.what;
        EXPECT_TRUE(manager->IsClipPlaying(CHANNEL::MUSIC, AUDIO::Kelvane30secLoop_V3ALT))
            << c.what;
    }
}

TEST_F(MainMenuEntry, StopsTheToyAndTurnsItsInfraredReportingOnAsItOpens) {
    ConnectToy();
    const double before = Now();
    EnterMenu();
    engine.StepFrames(1);
    const auto ir = WriteTimesOf(kelvan::Commands::SetIRStateReporting(1));
    const auto stop = WriteTimesOf(kelvan::Commands::SetRCDrivingSpeedAndDirection(0, 0));
    ASSERT_EQ(ir.size(), 1u);
    ASSERT_EQ(stop.size(), 1u);
    EXPECT_GT(ir[0], before);
    EXPECT_NEAR(ir[0], stop[0], 1e-9) << "both go out as the scene starts";
}

TEST_F(MainMenuEntry, PollsTheDockEverySecondWhileTheMenuIsOpenAndStopsWhenItCloses) {
    ConnectToy();
    ASSERT_TRUE(WriteTimesOf(kelvan::Commands::RequestButtonState()).empty());
    EnterMenu();
    const double startsAt = Now() + kFrame;
    engine.StepSeconds(5.5);
    const auto polls = WriteTimesOf(kelvan::Commands::RequestButtonState());
    ASSERT_EQ(polls.size(), 5u);
    EXPECT_NEAR(polls[0], startsAt + kelvan::Constants::SEC_BETWEEN_POLLING_DOCK_STATUS,
                kFrame + 1e-6);
    for (std::size_t i = 1; i < polls.size(); ++i)
        EXPECT_NEAR(polls[i] - polls[i - 1], kelvan::Constants::SEC_BETWEEN_POLLING_DOCK_STATUS,
                    kFrame + 1e-6);

    engine.LoadScene(kelvan::SceneNames::LoadingScene);
    engine.StepFrames(1);
    ASSERT_EQ(ActiveScene(), kelvan::SceneNames::LoadingScene);
    const std::size_t whenClosed = WriteTimesOf(kelvan::Commands::RequestButtonState()).size();
    engine.StepSeconds(3);
    EXPECT_EQ(WriteTimesOf(kelvan::Commands::RequestButtonState()).size(), whenClosed);
}

TEST_F(MainMenuEntry, ZoomsTheMenuInFromTinyOnceAFifthOfASecondHasPassed) {
    EnterMenu();
    auto* zoom = engine.FindObjectOfType<kelvan::AnimateMenuController>();
    ASSERT_NE(zoom, nullptr);
    ASSERT_NE(zoom->menu(), nullptr);
    EXPECT_EQ(zoom->menu()->alpha, 0.0f) << "hidden until the zoom";
    engine.StepSeconds(0.2 + kFrame);
    EXPECT_TRUE(zoom->isAnimating());
    EXPECT_LT(zoom->rectTransform().localScale.x, 0.1f);
    engine.StepSeconds(0.5);
    EXPECT_GT(zoom->menu()->alpha, 0.3f);
    EXPECT_LT(zoom->menu()->alpha, 0.7f);
    engine.StepSeconds(0.6);
    EXPECT_FALSE(zoom->isAnimating());
    EXPECT_EQ(zoom->menu()->alpha, 1.0f);
    EXPECT_EQ(zoom->rectTransform().localScale, (engine::Vector3{1, 1, 1}));
}

TEST_F(MainMenuEntry, ShowsTheAppVersion) {
    EnterMenu();
    auto* version = engine.Find("version")->GetComponent<engine::Text>();
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text, "") << "set as the scene starts";
    engine.StepFrames(1);
    EXPECT_EQ(version->text, "v" + std::string(kelvan::Constants::APP_VERSION));
    EXPECT_FALSE(version->raycastTarget);
}

TEST_F(MainMenuEntry, TheConnectionIconFollowsTheLink) {
    EnterMenu();
    engine.StepFrames(1);
    EXPECT_TRUE(ui.IsActive("bleNotConnected"));
    EXPECT_FALSE(ui.IsActive("bleConnected"));
    ConnectToy();
    engine.StepFrames(1);
    EXPECT_TRUE(ui.IsActive("bleConnected"));
    EXPECT_FALSE(ui.IsActive("bleNotConnected"));
    world->control().PowerOff();
    for (int frame = 0; frame < 120 && link->IsConnectedToToy(); ++frame)
        engine.StepFrames(1);
    ASSERT_FALSE(link->IsConnectedToToy());
    engine.StepFrames(1);
    EXPECT_TRUE(ui.IsActive("bleNotConnected"));
    EXPECT_FALSE(ui.IsActive("bleConnected"));
}

class MainMenuStartingPanel : public MenuFixture, public ::testing::WithParamInterface<int> {};

TEST_P(MainMenuStartingPanel, OpensCentredOnTheLastSelectedPanel) {
    const int panel = GetParam();
    game->LastSelectedMainMenuPanel = panel;
    EnterMenu();
    engine.StepFrames(1);
    auto* snap = engine.FindObjectOfType<kelvan::ScrollSnap>();
    ASSERT_NE(snap, nullptr);
    EXPECT_EQ(snap->startingScreen, panel);
    EXPECT_EQ(snap->CurrentPage(), panel);
    const engine::GameObject* row = snap->content();
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->childCount(), 5u);
    const float offCentre = row->GetChild(static_cast<std::size_t>(panel))->ScreenCenter().x -
                            snap->gameObject().ScreenCenter().x;
    EXPECT_NEAR(offCentre, 0.0f, 0.5f);
    EXPECT_THAT(AudioSince(0), Not(Contains("play SFX SFX_ButtonPress")))
        << "opening on a panel is no panel change";
}

INSTANTIATE_TEST_SUITE_P(EveryPanel, MainMenuStartingPanel, ::testing::Range(0, 5));

}  // namespace
}  // namespace menutest
