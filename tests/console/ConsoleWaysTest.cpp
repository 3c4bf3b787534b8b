/*
 * Presses the buttons of the console's main menu and checks the outcome: screens shown over the
 * menu, a change of scene, a note in the link's log or a stored setting. After its setup a test
 * calls Enter, clicks a control by name and, where the result takes time, steps the engine before
 * looking. The scene tests turn on which scenes are registered at the moment of the click, the
 * debug switch tests on the state that is in force when the console is entered.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "ConsoleFixture.h"
#include "app/AppData.h"
#include "app/BallGamesDebug.h"
#include "core/ServiceRegistry.h"
#include "core/consumercare/IConsumerCareUIService.h"
#include "core/exceptions/IExceptionHandlingService.h"
#include "core/privacy/IPrivacyUIService.h"
#include "engine/ui/Toggle.h"
#include "games/FindTheBallScene.h"

namespace consoletest {
namespace {

using ::testing::HasSubstr;

struct ConsoleWays : ConsoleFixture {
    // The builder is empty because the test that uses it looks only at the name of the scene being
    // loaded, not at its contents.
    void Register(std::string_view scene) {
        engine.RegisterScene(std::string(scene), [](engine::Engine&) {});
    }
    // Looks the switch up afresh on every call, so the reference belongs to the console now
    // loaded. The result of Find is used at once, so Enter has to come first.
    engine::Toggle& BallDebugSwitch() {
        return *engine.Find("BallGamesDebugSwitch")->GetComponent<engine::Toggle>();
    }
};

TEST_F(ConsoleWays, CoreServicesRegistersTheThreeServicesAndShowsPrivacyOverConsumerCare) {
    Enter();
    ASSERT_TRUE(ui.Click("OnCoreServicesButtonClicked"));
    engine.StepFrames(2);
    auto& registry = Corvax::Core::ServiceRegistry::instance();
    EXPECT_NE(registry.GetService<Corvax::Core::Privacy::IPrivacyUIService>(), nullptr);
    EXPECT_NE(registry.GetService<Corvax::Core::ConsumerCare::IConsumerCareUIService>(), nullptr);
    EXPECT_NE(registry.GetService<Corvax::Core::ExceptionHandling::IExceptionHandlingService>(),
              nullptr);
    EXPECT_TRUE(ui.IsActive("Privacy"));
    EXPECT_TRUE(ui.IsActive("ConsumerCare"));
    // The screens lie over the console: its own scene must still be the active one.
    EXPECT_EQ(engine.GetActiveScene()->name(), kelvan::SceneNames::MainMenuTestAppScene);
}

TEST_F(ConsoleWays, AgeCheckShowsTheAgeVerificationAlone) {
    Enter();
    ASSERT_TRUE(ui.Click("OnAgeVerificationButtonClicked"));
    engine.StepFrames(2);
    EXPECT_TRUE(ui.IsActive("AgeVerification"));
    EXPECT_FALSE(ui.IsActive("Privacy"));
}

// The photo booth and the video catalogue come from other parts of the app: while a build has
// no such scene the button says so and stays; once it has one, the button leads there.
TEST_F(ConsoleWays, PhotoBoothAndVideosLeadToTheirScenesOnceTheyAreBuilt) {
    struct Case {
        const char* button;
        std::string_view scene;
        const char* note;
    };
    for (const Case c : {Case{"OnPhotoboothButtonClicked", kelvan::SceneNames::PhotoboothScene,
                              "Photo booth: not in this build yet"},
                         Case{"OnVideosButtonClicked", kelvan::SceneNames::VideoCatalogueScene,
                              "Videos: not in this build yet"}}) {
        SCOPED_TRACE(c.button);
        // The round before ended in the loading scene, so the console has to be entered again.
        Enter();
        link->ClearLogString();
        ASSERT_TRUE(ui.Click(c.button));
        // One second is well past the short delay measured below, so a menu that is still active
        // has refused the click and is not merely late.
        engine.StepSeconds(1);
        EXPECT_EQ(engine.GetActiveScene()->name(), kelvan::SceneNames::MainMenuTestAppScene);
        EXPECT_THAT(link->LogString(), HasSubstr(c.note));

        Register(c.scene);
        ASSERT_TRUE(ui.Click(c.button));
        // The delay must end between 0.2 and 0.3 seconds after the click: the menu is still there
        // at 0.2, and the next step of 0.1 has to bring the change.
        engine.StepSeconds(0.2);
        EXPECT_EQ(engine.GetActiveScene()->name(), kelvan::SceneNames::MainMenuTestAppScene)
            << "the scene loads after the console's short delay";
        engine.StepSeconds(0.1);
        // The way leads through the loading scene, so the target is held as the next scene while
        // LoadingScene is the active one.
        EXPECT_EQ(game->GetNextSceneToLoad(), c.scene);
        EXPECT_EQ(engine.GetActiveScene()->name(), kelvan::SceneNames::LoadingScene);
    }
}

TEST_F(ConsoleWays, TheBallDebugSwitchShowsTheStoredStateAndKeepsTheChange) {
    settings->SetInt(kelvan::AppData::BallGamesDebug, 1);
    Enter();
    EXPECT_TRUE(BallDebugSwitch().isOn());
    ASSERT_TRUE(ui.Click("BallGamesDebugSwitch"));
    EXPECT_FALSE(BallDebugSwitch().isOn());
    // The fallback of -1 is neither of the two stored states, so a 0 here shows that the value was
    // really written.
    EXPECT_EQ(settings->GetInt(kelvan::AppData::BallGamesDebug, -1), 0);
    EXPECT_FALSE(kelvan::BallGamesDebug::IsOn(engine));
    ASSERT_TRUE(ui.Click("BallGamesDebugSwitch"));
    EXPECT_EQ(settings->GetInt(kelvan::AppData::BallGamesDebug, -1), 1);
    EXPECT_TRUE(kelvan::BallGamesDebug::IsOn(engine));
}

TEST_F(ConsoleWays, SwitchingOffUndoesTheCommandLineSwitchOfThisRun) {
    // The test stores no setting itself, so the switch has to show the state set for this run, and
    // one press has to override it.
    kelvan::BallGamesDebug::SetForThisRun(engine, true);
    Enter();
    EXPECT_TRUE(BallDebugSwitch().isOn());
    ASSERT_TRUE(ui.Click("BallGamesDebugSwitch"));
    EXPECT_FALSE(kelvan::BallGamesDebug::IsOn(engine));
}

// What the switch is for: Find the Ball carries its debug window exactly while it is on.
TEST_F(ConsoleWays, FindTheBallCarriesTheDebugWindowWhileTheSwitchIsOn) {
    engine.RegisterScene(std::string(kelvan::SceneNames::FindTheBallScene),
                         &kelvan::BuildFindTheBallScene);
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        Enter();
        // A press toggles, so it is made only when the state differs. The second round starts from
        // whatever the first one left.
        if (BallDebugSwitch().isOn() != on) {
            ASSERT_TRUE(ui.Click("BallGamesDebugSwitch"));
        }
        ASSERT_EQ(BallDebugSwitch().isOn(), on);
        engine.LoadScene(kelvan::SceneNames::FindTheBallScene);
        engine.StepFrames(2);
        EXPECT_EQ(engine.Find("MyDebugWindow") != nullptr, on);
    }
}

}  // namespace
}  // namespace consoletest
