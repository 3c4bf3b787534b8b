#include <gtest/gtest.h>

#include "tests/app/StartingFlowTestApp.h"
#include "video/IntroVideoScene.h"

namespace {

using testapp::StartingFlowTestApp;

// How much lower than laid out the skip button sits on a screen of that size, once shown.
float SkipButtonDrop(int width, int height) {
    StartingFlowTestApp app(width, height);
    app.engine.RegisterScene("IntroVideoScene", kelvan::BuildIntroVideoScene);
    app.RegisterPlaceholder("MainMenuScene");
    app.settings->SetInt("HasWatchedVideoBefore", 1);
    app.StartGameManager();
    app.Load("IntroVideoScene");
    const auto found = app.engine.FindAll("skipButtonGO", true);
    if (found.size() != 1u) {
        ADD_FAILURE() << "one skip button expected, found " << found.size();
        return 0.0f;
    }
    const float laidOut = found[0]->rectTransform().anchoredPosition.y;
    app.engine.StepFrames(1);
    EXPECT_TRUE(found[0]->activeInHierarchy()) << "shown after a full viewing";
    return laidOut - found[0]->rectTransform().anchoredPosition.y;
}

TEST(SkipButtonPosition, SitsLowerOnlyOnScreensWiderThanSixteenByNine) {
    struct Case {
        int width;
        int height;
        float drop;
    };
    for (const Case& c : {
             Case{2160, 1080, 55.5f},   // 2.0
             Case{2340, 1080, 97.17f},  // 19.5:9
             Case{1920, 1080, 0.0f},    // 16:9, just under 1.778
             Case{1778, 1000, 0.0f},    // exactly 1.778
             Case{2048, 1536, 0.0f},    // 4:3
         }) {
        EXPECT_NEAR(SkipButtonDrop(c.width, c.height), c.drop, 0.01f) << c.width << "x" << c.height;
    }
}

}  // namespace
