#include <gtest/gtest.h>

#include "app/GameManager.h"
#include "app/LoadingScene.h"
#include "tests/app/StartingFlowTestApp.h"

namespace {

using testapp::StartingFlowTestApp;

TEST(LoadingScene, ShowsForAtLeastASecondOnTheWayToTheNextScene) {
    StartingFlowTestApp app;
    app.engine.RegisterScene("LoadingScene", kelvan::BuildLoadingScene);
    app.RegisterPlaceholder("MainMenuScene");
    kelvan::GameManager& game = app.StartGameManager();
    game.StartRoutine(game.LoadSceneAfterDelay("MainMenuScene", 0.25f));

    ASSERT_TRUE(app.StepUntil([&] { return app.ActiveScene() == "LoadingScene"; }, 1));
    const double shown = app.Now();
    EXPECT_TRUE(app.engine.Find("LoadingText"));
    ASSERT_TRUE(app.StepUntil([&] { return app.ActiveScene() != "LoadingScene"; }, 3));
    EXPECT_EQ(app.ActiveScene(), "MainMenuScene");
    EXPECT_GE(app.Now() - shown, 1.0 - 1e-6);
    EXPECT_LT(app.Now() - shown, 1.0 + 3 * app.engine.FixedStep());
}

}  // namespace
