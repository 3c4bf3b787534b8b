#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/GameManager.h"
#include "app/StartingScene.h"
#include "tests/app/StartingFlowTestApp.h"

namespace {

using testapp::StartingFlowTestApp;

constexpr const char* kIAm = "Ch3_Final_DxVox_BX_I_am_B_X";
constexpr const char* kIAmResource = "Audio/VO/English/Ch3_Final_DxVox_BX_I_am_B_X";

void RegisterScenes(StartingFlowTestApp& app) {
    app.engine.RegisterScene("StartingScene", kelvan::BuildStartingScene);
    app.RegisterPlaceholder("IntroVideoScene");
    app.RegisterPlaceholder("SplashScene");
}

// A later launch: the state keeper keeps the stored switches instead of first-use values.
void MarkAsUsedBefore(StartingFlowTestApp& app) {
    app.settings->SetString("FirstUseOnDevice", "NO");
    app.settings->SetString("Language", "english");
}

TEST(StartingScene, TheWatchedFlagDecidesBetweenTutorialAndGreeting) {
    struct Case {
        std::optional<int> watched;  // nullopt: no key at all
        const char* scene;
        const char* line;
        bool greets;
    };
    for (const Case& c : {
             Case{std::nullopt, "IntroVideoScene", "SSC does NOT have key", false},
             Case{0, "IntroVideoScene", "SSC has key and NOT watched before", false},
             Case{2, "IntroVideoScene", "SSC has key and NOT watched before", false},
             Case{1, "SplashScene", "SSC has key and watched before", true},
         }) {
        const std::string label = c.watched ? std::to_string(*c.watched) : "absent";
        StartingFlowTestApp app;
        RegisterScenes(app);
        if (c.watched) {
            MarkAsUsedBefore(app);
            app.settings->SetInt("HasWatchedVideoBefore", *c.watched);
        }
        app.Load("StartingScene");
        app.engine.StepSeconds(5);

        EXPECT_EQ(app.ActiveScene(), c.scene) << label;
        EXPECT_TRUE(app.Logged("SSC looking for key HasWatchedVideoBefore")) << label;
        EXPECT_TRUE(app.Logged(c.line)) << label;
        EXPECT_EQ(app.Calls("VO", kIAm).size(), c.greets ? 1u : 0u) << label;
        EXPECT_NE(app.engine.FindObjectOfType<kelvan::GameManager>(), nullptr)
            << label << ": the scene's loader makes the state keeper, which stays";
    }
}

TEST(StartingScene, LooksAtTheFlagHalfASecondInAndWaitsForTheGreetingToEnd) {
    StartingFlowTestApp app;
    RegisterScenes(app);
    MarkAsUsedBefore(app);
    app.settings->SetInt("HasWatchedVideoBefore", 1);
    app.audio->SetClipLength(kIAmResource, 2.0);
    app.Load("StartingScene");
    const double start = app.Now() + app.engine.FixedStep();
    const double frame = app.engine.FixedStep();

    app.engine.StepSeconds(0.45);
    EXPECT_FALSE(app.Logged("SSC looking for key HasWatchedVideoBefore"));

    ASSERT_TRUE(app.StepUntil([&] { return app.ActiveScene() == "SplashScene"; }, 10));
    const auto greeting = app.Calls("VO", kIAm);
    ASSERT_EQ(greeting.size(), 1u);
    EXPECT_NEAR(greeting[0].time - start, 0.5, 1.5 * frame);
    EXPECT_NEAR(app.Now() - greeting[0].time, 2.0 + 0.25, 2.5 * frame);
}

TEST(StartingScene, AMutedVoiceChannelStillLeadsToTheSplash) {
    StartingFlowTestApp app;
    RegisterScenes(app);
    MarkAsUsedBefore(app);
    app.settings->SetInt("HasWatchedVideoBefore", 1);
    app.settings->SetInt("MuteSFX", 1);
    app.Load("StartingScene");
    const double start = app.Now() + app.engine.FixedStep();

    ASSERT_TRUE(app.StepUntil([&] { return app.ActiveScene() == "SplashScene"; }, 10));
    EXPECT_TRUE(app.Calls("VO", kIAm).empty());
    EXPECT_NEAR(app.Now() - start, 0.5 + 0.25, 2.5 * app.engine.FixedStep());
}

}  // namespace
