#include <gtest/gtest.h>

#include <string>

#include "backends/headless/FixedLengthVideoPlayer.h"
#include "engine/ui/Image.h"
#include "tests/app/StartingFlowTestApp.h"
#include "video/IntroVideoController.h"
#include "video/IntroVideoScene.h"

namespace {

using kelvan::IntroVideoController;
using testapp::StartingFlowTestApp;

constexpr std::uint64_t kTutorialFrames = 90;  // three seconds at 30 frames a second

// The tutorial video scene in a test app, reached as the app reaches it: after the state keeper
// has started.
struct Tutorial {
    explicit Tutorial(bool watchedBefore, double prepareSeconds = 0.0) {
        app.engine.RegisterScene("IntroVideoScene", kelvan::BuildIntroVideoScene);
        app.RegisterPlaceholder("SplashScene");
        app.RegisterPlaceholder("MainMenuScene");
        app.videos->SetVideo("Video/TutorialVideo", {kTutorialFrames, 30.0, prepareSeconds});
        if (watchedBefore) app.settings->SetInt("HasWatchedVideoBefore", 1);
        app.StartGameManager();
    }

    // Loads the scene; returns the time at which its controller starts.
    double Open() {
        app.Load("IntroVideoScene");
        controller = app.engine.FindObjectOfType<IntroVideoController>();
        return app.Now() + app.engine.FixedStep();
    }

    const backends::FixedLengthVideoPlayer& video() const {
        return dynamic_cast<const backends::FixedLengthVideoPlayer&>(*controller->videoPlayer());
    }
    std::vector<backends::AudioCall> VoicePlays() const {
        std::vector<backends::AudioCall> plays;
        for (const auto& call : app.Calls("videoPlayer"))
            if (call.action == backends::AudioAction::Play) plays.push_back(call);
        return plays;
    }
    std::vector<backends::AudioCall> Clicks() const {
        return app.Calls("IntroVideoController", "SFX_ButtonPress");
    }

    StartingFlowTestApp app;
    IntroVideoController* controller = nullptr;
};

TEST(IntroVideo, AFirstViewingCannotBeSkippedAndLeadsToTheSplashAtItsLastFrame) {
    Tutorial tutorial(false);
    auto& app = tutorial.app;
    tutorial.Open();
    app.engine.StepFrames(1);
    EXPECT_FALSE(app.engine.Find("skipButtonGO"));
    EXPECT_FALSE(app.engine.Find("OnSkipButtonClicked"));

    ASSERT_TRUE(app.StepUntil([&] { return tutorial.video().IsPlaying(); }, 1));
    // The last frame is on screen from this time on.
    const double lastFrameAt = app.Now() + (kTutorialFrames - 1) / 30.0;
    while (app.Now() + app.engine.FixedStep() < lastFrameAt - 1e-6) {
        app.engine.StepFrames(1);
        ASSERT_EQ(app.ActiveScene(), "IntroVideoScene") << "at " << app.Now();
        ASSERT_FALSE(app.settings->HasKey("HasWatchedVideoBefore")) << "at " << app.Now();
    }
    app.engine.StepFrames(1);
    EXPECT_EQ(app.ActiveScene(), "SplashScene");
    ASSERT_TRUE(app.settings->saved);
    EXPECT_EQ(app.settings->saved->GetInt("HasWatchedVideoBefore", 0), 1)
        << "the flag is saved, not only set";
}

TEST(IntroVideo, AfterOneFullViewingItCanBeSkippedToTheMainMenu) {
    Tutorial tutorial(true);
    auto& app = tutorial.app;
    tutorial.Open();
    app.engine.StepSeconds(1);
    EXPECT_TRUE(app.engine.Find("skipButtonGO"));
    ASSERT_TRUE(app.ui.Click("OnSkipButtonClicked"));
    const double skipped = app.Now();
    EXPECT_FALSE(tutorial.video().IsPlaying());
    EXPECT_EQ(tutorial.Clicks().size(), 1u);

    ASSERT_TRUE(app.StepUntil([&] { return app.ActiveScene() != "IntroVideoScene"; }, 2));
    EXPECT_EQ(app.ActiveScene(), "MainMenuScene");
    EXPECT_NEAR(app.Now() - skipped, 0.25, 2.5 * app.engine.FixedStep());
}

TEST(IntroVideo, AWatchedVideoPlayedToItsEndAlsoLeadsToTheMainMenu) {
    Tutorial tutorial(true);
    auto& app = tutorial.app;
    tutorial.Open();
    ASSERT_TRUE(app.StepUntil([&] { return app.ActiveScene() != "IntroVideoScene"; }, 10));
    EXPECT_EQ(app.ActiveScene(), "MainMenuScene");
}

TEST(IntroVideo, WithoutAVideoPlayerNobodyIsHeldOnTheLoadingScreen) {
    Tutorial tutorial(false);
    auto& app = tutorial.app;
    app.engine.platform().Remove<platform::VideoPlayerFactory>();
    tutorial.Open();
    ASSERT_TRUE(app.StepUntil([&] { return app.ActiveScene() != "IntroVideoScene"; }, 1));
    EXPECT_EQ(app.ActiveScene(), "SplashScene");
    EXPECT_FALSE(app.settings->HasKey("HasWatchedVideoBefore")) << "nothing was watched";
}

TEST(IntroVideo, PlaybackStartsOnceTheVideoIsPreparedLookingEveryFiveSeconds) {
    struct Case {
        double prepareSeconds;
        double startsAfter;
    };
    for (const Case& c : {Case{0.0, 0.1}, Case{0.05, 0.1}, Case{0.15, 5.1}, Case{5.5, 10.1}}) {
        Tutorial tutorial(false, c.prepareSeconds);
        auto& app = tutorial.app;
        const double start = tutorial.Open();
        app.engine.StepFrames(1);
        EXPECT_TRUE(app.engine.Find("loadingScreenBackground")) << c.prepareSeconds;
        EXPECT_FALSE(app.engine.Find("videoGO")) << c.prepareSeconds;

        ASSERT_TRUE(app.StepUntil([&] { return app.engine.Find("videoGO") != nullptr; }, 12))
            << c.prepareSeconds;
        EXPECT_NEAR(app.Now() - start, c.startsAfter, 1.5 * app.engine.FixedStep())
            << c.prepareSeconds;
        EXPECT_FALSE(app.engine.Find("loadingScreenBackground")) << c.prepareSeconds;
        EXPECT_TRUE(tutorial.video().IsPlaying()) << c.prepareSeconds;
        EXPECT_EQ(tutorial.controller->videoTexture(), tutorial.video().Texture());
        const auto* display = app.engine.Find("videoRawImage");
        ASSERT_TRUE(display);
        EXPECT_EQ(display->GetComponent<engine::Image>()->texture, tutorial.video().Texture())
            << "the display shows the video's picture";
        const auto voice = tutorial.VoicePlays();
        ASSERT_EQ(voice.size(), 1u) << c.prepareSeconds;
        EXPECT_DOUBLE_EQ(voice[0].time, app.Now()) << "voice and picture start together";
    }
}

TEST(IntroVideo, SkippingWithSoundEffectsMutedPlaysNoClick) {
    struct Case {
        const char* muteSfx;  // nullptr: no key
        bool clicks;
    };
    for (const Case& c : {Case{nullptr, true}, Case{"0", true}, Case{"1", false}}) {
        Tutorial tutorial(true);
        auto& app = tutorial.app;
        // Set after the state keeper started, which writes the switch on a first launch.
        if (c.muteSfx)
            app.settings->SetInt("MuteSFX", std::stoi(c.muteSfx));
        else
            app.settings->DeleteKey("MuteSFX");
        tutorial.Open();
        app.engine.StepSeconds(0.5);
        ASSERT_TRUE(app.ui.Click("OnSkipButtonClicked"));
        EXPECT_EQ(tutorial.Clicks().size(), c.clicks ? 1u : 0u)
            << (c.muteSfx ? c.muteSfx : "no key");
    }
}

TEST(IntroVideo, TheVoiceTrackFollowsTheAppLanguage) {
    struct Case {
        const char* language;
        const char* resource;
    };
    for (const Case& c : {
             Case{"english", "Audio/TutorialVideo/Grand_B-X_HOW_TO_eng"},
             Case{"french", "Audio/TutorialVideo/Grand_B-X_HOW_TO_fre"},
             Case{"French", "Audio/TutorialVideo/Grand_B-X_HOW_TO_fre"},
             Case{"german", "Audio/TutorialVideo/Grand_B-X_HOW_TO_ger"},
             Case{"italian", "Audio/TutorialVideo/Grand_B-X_HOW_TO_ita_synced"},
             Case{"portuguese", "Audio/TutorialVideo/Grand_B-X_HOW_TO_pre"},
             Case{"spanish", "Audio/TutorialVideo/Grand_B-X_HOW_TO_spe"},
             Case{"japanese", "Audio/TutorialVideo/Grand_B-X_HOW_TO_eng"},
         }) {
        Tutorial tutorial(false);
        auto& app = tutorial.app;
        app.settings->SetString("Language", c.language);
        tutorial.Open();
        app.engine.StepSeconds(0.5);

        const auto voice = tutorial.VoicePlays();
        ASSERT_EQ(voice.size(), 1u) << c.language;
        EXPECT_EQ(voice[0].resource, c.resource) << c.language;

        // The video's one sound track goes to that source.
        const auto& video = tutorial.video();
        EXPECT_EQ(video.audioOutputMode(), platform::VideoAudioOutputMode::AudioSource);
        EXPECT_EQ(video.controlledAudioTrackCount(), 1u);
        EXPECT_TRUE(video.IsAudioTrackEnabled(0));
        const auto* target = app.audio->Source(video.TargetAudioSource(0));
        ASSERT_NE(target, nullptr) << c.language;
        EXPECT_EQ(target->label, "videoPlayer");
        EXPECT_EQ(target->volume, 1.0f);
    }
}

}  // namespace
