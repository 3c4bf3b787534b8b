#include <gtest/gtest.h>

#include "app/LoadingScene.h"
#include "app/SplashScene.h"
#include "app/StartingScene.h"
#include "tests/app/StartingFlowTestApp.h"
#include "video/IntroVideoScene.h"

namespace {

using testapp::StartingFlowTestApp;

// The app's first scenes, with a pairing scene to end on.
void RegisterFirstScenes(StartingFlowTestApp& app) {
    app.engine.RegisterScene("StartingScene", kelvan::BuildStartingScene);
    app.engine.RegisterScene("IntroVideoScene", kelvan::BuildIntroVideoScene);
    app.engine.RegisterScene("SplashScene", kelvan::BuildSplashScene);
    app.engine.RegisterScene("LoadingScene", kelvan::BuildLoadingScene);
    app.RegisterPlaceholder("MainMenuScene");
    app.RegisterPlaceholder("PairingScene");
    app.videos->SetVideo("Video/TutorialVideo", {90, 30.0, 0.0});
    app.videos->SetVideo("Video/SurfaceVideo", {60, 30.0, 0.0});
}

bool ReachesPairing(StartingFlowTestApp& app) {
    return app.StepUntil([&] { return app.ActiveScene() == "SplashScene"; }, 10) &&
           app.Press("understandButton") &&
           app.StepUntil([&] { return app.engine.GetSceneByName("PairingScene") != nullptr; }, 5);
}

TEST(FirstLaunch, TutorialFirstThenTheGreetingOnTheNextLaunch) {
    backends::MemorySettingsStore afterFirstLaunch;
    {
        StartingFlowTestApp app;
        RegisterFirstScenes(app);
        app.permissions->GrantNow("android.permission.ACCESS_COARSE_LOCATION");
        app.Load("StartingScene");
        ASSERT_TRUE(app.StepUntil([&] { return app.ActiveScene() == "IntroVideoScene"; }, 2));
        EXPECT_FALSE(app.engine.Find("skipButtonGO"));
        ASSERT_TRUE(ReachesPairing(app));
        EXPECT_TRUE(app.Calls("VO", "Ch3_Final_DxVox_BX_I_am_B_X").empty());
        ASSERT_TRUE(app.settings->saved);
        afterFirstLaunch = *app.settings->saved;
    }

    StartingFlowTestApp app(afterFirstLaunch);
    RegisterFirstScenes(app);
    app.permissions->GrantNow("android.permission.ACCESS_COARSE_LOCATION");
    app.Load("StartingScene");
    bool tutorialShown = false;
    ASSERT_TRUE(app.StepUntil(
        [&] {
            tutorialShown = tutorialShown || app.ActiveScene() == "IntroVideoScene";
            return app.ActiveScene() == "SplashScene";
        },
        5));
    EXPECT_FALSE(tutorialShown);
    EXPECT_EQ(app.Calls("VO", "Ch3_Final_DxVox_BX_I_am_B_X").size(), 1u);
    EXPECT_TRUE(ReachesPairing(app));
}

}  // namespace
