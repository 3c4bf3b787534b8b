#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "backends/headless/FixedLengthVideoPlayer.h"
#include "engine/Engine.h"

namespace {

using backends::FixedLengthVideo;
using backends::FixedLengthVideoPlayerFactory;
using platform::VideoPlayer;

constexpr const char* kClip = "Video/HowTo";

// A 90-frame video at 30 frames a second on a clock the test moves by hand.
class FixedLengthVideoPlayerTest : public ::testing::Test {
  protected:
    FixedLengthVideoPlayerTest() {
        factory.SetVideo(kClip, FixedLengthVideo{90, 30.0, 0.0});
        player->SetClip(kClip);
    }

    double now = 100.0;
    FixedLengthVideoPlayerFactory factory{[this] { return now; }};
    std::unique_ptr<VideoPlayer> player = factory.CreatePlayer();
};

TEST_F(FixedLengthVideoPlayerTest, KnowsNothingUntilPrepared) {
    factory.SetVideo(kClip, FixedLengthVideo{90, 30.0, 0.3});
    EXPECT_FALSE(player->IsPrepared());
    player->Prepare();
    now += 0.2;
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_EQ(player->FrameCount(), 0u);
    EXPECT_EQ(player->Texture(), 0u);

    now += 0.1;
    EXPECT_TRUE(player->IsPrepared());
    EXPECT_EQ(player->FrameCount(), 90u);
    EXPECT_DOUBLE_EQ(player->FrameRate(), 30.0);
    EXPECT_NE(player->Texture(), 0u);
    EXPECT_EQ(player->CurrentFrame(), -1);
}

TEST_F(FixedLengthVideoPlayerTest, RunsThroughItsFramesAndStaysOnTheLastOne) {
    player->Prepare();
    player->Play();
    EXPECT_EQ(player->CurrentFrame(), 0);
    now += 0.5;
    EXPECT_EQ(player->CurrentFrame(), 15);
    now += 2.49;
    EXPECT_EQ(player->CurrentFrame(), 89);
    EXPECT_TRUE(player->IsPlaying());

    now += 0.02;
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->CurrentFrame(), 89);
    now += 10.0;
    EXPECT_EQ(player->CurrentFrame(), 89);
}

TEST_F(FixedLengthVideoPlayerTest, PlayingAgainAfterTheEndStartsOverButNotWhilePlaying) {
    player->Play();
    now += 1.0;
    player->Play();
    EXPECT_EQ(player->CurrentFrame(), 30);

    now += 5.0;
    player->Play();
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->CurrentFrame(), 0);
    now += 1.0;
    EXPECT_EQ(player->CurrentFrame(), 30);
}

TEST_F(FixedLengthVideoPlayerTest, PlayBeforePreparedStartsOnceItIs) {
    factory.SetVideo(kClip, FixedLengthVideo{90, 30.0, 5.0});
    player->Play();
    now += 4.0;
    EXPECT_EQ(player->CurrentFrame(), -1);
    now += 1.5;
    EXPECT_TRUE(player->IsPrepared());
    EXPECT_EQ(player->CurrentFrame(), 15);
}

TEST_F(FixedLengthVideoPlayerTest, ALoopingVideoWrapsAroundAndAfterLoopingEndsItsPass) {
    player->SetLooping(true);
    player->Play();
    now += 3.5;
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->CurrentFrame(), 15);

    player->SetLooping(false);
    now += 2.0;
    EXPECT_EQ(player->CurrentFrame(), 75);
    now += 1.0;
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->CurrentFrame(), 89);
}

TEST_F(FixedLengthVideoPlayerTest, PlaybackSpeedScalesTheFramesFromThenOn) {
    player->Play();
    now += 1.0;
    player->SetPlaybackSpeed(2.0f);
    now += 0.5;
    EXPECT_EQ(player->CurrentFrame(), 60);
    player->SetPlaybackSpeed(-1.0f);
    now += 1.0;
    EXPECT_EQ(player->CurrentFrame(), 60);
}

TEST_F(FixedLengthVideoPlayerTest, PauseHoldsTheFrameAndPlayGoesOnFromIt) {
    player->Play();
    now += 1.0;
    player->Pause();
    now += 5.0;
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->CurrentFrame(), 30);
    player->Play();
    now += 0.5;
    EXPECT_EQ(player->CurrentFrame(), 45);
}

TEST_F(FixedLengthVideoPlayerTest, StopEndsPlaybackAndUnprepares) {
    player->Play();
    now += 1.0;
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_EQ(player->CurrentFrame(), -1);
    EXPECT_EQ(player->FrameCount(), 0u);
}

TEST_F(FixedLengthVideoPlayerTest, WithoutAClipNothingPrepares) {
    auto bare = factory.CreatePlayer();
    bare->Prepare();
    bare->Play();
    now += 1.0;
    EXPECT_FALSE(bare->IsPrepared());
    EXPECT_FALSE(bare->IsPlaying());
    EXPECT_EQ(bare->CurrentFrame(), -1);
}

TEST_F(FixedLengthVideoPlayerTest, KeepsTheSoundRoutingItWasGiven) {
    player->SetAudioOutputMode(platform::VideoAudioOutputMode::AudioSource);
    player->SetControlledAudioTrackCount(1);
    player->EnableAudioTrack(0, true);
    player->SetTargetAudioSource(0, 7);

    auto& headless = static_cast<backends::FixedLengthVideoPlayer&>(*player);
    EXPECT_EQ(headless.audioOutputMode(), platform::VideoAudioOutputMode::AudioSource);
    EXPECT_EQ(headless.controlledAudioTrackCount(), 1);
    EXPECT_TRUE(headless.IsAudioTrackEnabled(0));
    EXPECT_FALSE(headless.IsAudioTrackEnabled(1));
    EXPECT_EQ(headless.TargetAudioSource(0), 7u);
    EXPECT_EQ(headless.TargetAudioSource(1), 0u);
}

TEST(FixedLengthVideoCatalogueTest, UnusableSettingsFallBackToSaneOnes) {
    backends::FixedLengthVideoCatalogue catalogue;
    catalogue.defaultVideo = FixedLengthVideo{12, 0.0, -2.0};
    const FixedLengthVideo video = catalogue.Find("Video/Other");
    EXPECT_EQ(video.frameCount, 12u);
    EXPECT_DOUBLE_EQ(video.frameRate, 30.0);
    EXPECT_DOUBLE_EQ(video.prepareSeconds, 0.0);
}

TEST(FixedLengthVideoOnTheEngineClock, ReachesItsLastFrameAfterItsLengthOfGameTime) {
    engine::Engine engine;
    FixedLengthVideoPlayerFactory factory([&engine] { return engine.time().timeAsDouble; },
                                          FixedLengthVideo{60, 30.0, 0.0});
    auto player = factory.CreatePlayer();
    player->SetClip("Video/Surface");
    player->Play();

    engine.StepSeconds(1.9);
    EXPECT_LT(player->CurrentFrame(), 59);
    engine.time().timeScale = 0.0f;
    engine.StepSeconds(5.0);
    EXPECT_TRUE(player->IsPlaying());
    engine.time().timeScale = 1.0f;
    engine.StepSeconds(0.15);
    EXPECT_EQ(player->CurrentFrame(), 59);
    EXPECT_FALSE(player->IsPlaying());
}

}  // namespace
