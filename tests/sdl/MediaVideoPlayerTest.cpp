#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "backends/sdl/FfmpegVideoPlayer.h"
#include "backends/sdl/FfmpegVideoPlayerFactory.h"
#include "engine/Log.h"
#include "tests/backends/LogCapture.h"
#include "tests/sdl/MediaTestVideo.h"
#include "tests/support/AssetFolders.h"
#include "tests/support/TempFolder.h"

namespace {

using backends::FfmpegVideoPlayer;
using backends::testing::LogCapture;
using engine::LogLevel;

constexpr int kFrames = 10;
constexpr int kRate = 10;

// A player over a ten-frame, ten-a-second grey video, on a clock the test moves by hand.
class FfmpegVideoPlayerTest : public ::testing::Test {
  protected:
    FfmpegVideoPlayerTest() {
        testsupport::UseAssetFolders(resources, {folder.Path()});
        std::filesystem::create_directories(folder / "Video");
        std::string error;
        encoded = sdltest::WriteGreyVideo(folder / "Video/Grey.mp4", kFrames, kRate, error);
        EXPECT_TRUE(encoded) << error;
        player.SetClip("Video/Grey");
    }

    // The red value of the middle pixel of the frame on show.
    int MiddleRed() {
        const auto& pixels = player.FrameRGBA();
        const std::size_t middle = (static_cast<std::size_t>(player.Height() / 2) *
                                        static_cast<std::size_t>(player.Width()) +
                                    static_cast<std::size_t>(player.Width() / 2)) *
                                   4;
        return middle < pixels.size() ? pixels[middle] : -1;
    }

    static int ExpectedRed(int frame) {
        // Video grey levels are in the limited range 16..235.
        return static_cast<int>(std::lround((sdltest::GreyLevel(frame) - 16) * 255.0 / 219.0));
    }

    testsupport::TempFolder folder;
    engine::Resources resources;
    double now = 0.0;
    FfmpegVideoPlayer player{[this] { return now; }, resources, 7};
    bool encoded = false;
};

TEST_F(FfmpegVideoPlayerTest, UnpreparedPlayerReportsNothing) {
    EXPECT_FALSE(player.IsPrepared());
    EXPECT_EQ(player.FrameCount(), 0u);
    EXPECT_EQ(player.FrameRate(), 0.0);
    EXPECT_EQ(player.Texture(), 0u);
    EXPECT_EQ(player.CurrentFrame(), -1);
    EXPECT_TRUE(player.FrameRGBA().empty());
}

TEST_F(FfmpegVideoPlayerTest, PrepareCountsTheFramesAndReadsTheRate) {
    player.Prepare();
    ASSERT_TRUE(player.IsPrepared());
    EXPECT_EQ(player.FrameCount(), static_cast<std::uint64_t>(kFrames));
    EXPECT_DOUBLE_EQ(player.FrameRate(), kRate);
    EXPECT_EQ(player.Texture(), 7u);
    EXPECT_EQ(player.CurrentFrame(), -1);
}

TEST_F(FfmpegVideoPlayerTest, MissingFileLeavesThePlayerUnpreparedAndLogsItsName) {
    LogCapture log;
    player.SetClip("Video/Nowhere");
    player.Play();
    EXPECT_FALSE(player.IsPrepared());
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.CurrentFrame(), -1);
    EXPECT_EQ(log.Count(LogLevel::Error, {"Video/Nowhere"}), 1u);
    // A failed file is not read again on every Play.
    player.Play();
    EXPECT_EQ(log.Count(LogLevel::Error, {"Video/Nowhere"}), 1u);
}

TEST_F(FfmpegVideoPlayerTest, CorruptFileLeavesThePlayerUnpreparedAndLogsItsName) {
    std::ofstream(folder / "Video/Broken.mp4") << "\0\0\0\x18"
                                                  "ftypmp42 this is not a video";
    LogCapture log;
    player.SetClip("Video/Broken");
    player.Prepare();
    EXPECT_FALSE(player.IsPrepared());
    EXPECT_EQ(log.Count(LogLevel::Error, {"Video/Broken"}), 1u);
}

struct FrameCase {
    const char* label;
    bool looping;
    double time;
    std::int64_t frame;
    bool playing;
};

class PlaybackFrameTest : public FfmpegVideoPlayerTest,
                          public ::testing::WithParamInterface<FrameCase> {};

TEST_P(PlaybackFrameTest, FrameFollowsTheClock) {
    now = 5.0;
    player.SetLooping(GetParam().looping);
    player.Play();
    now = 5.0 + GetParam().time;
    EXPECT_EQ(player.CurrentFrame(), GetParam().frame);
    EXPECT_EQ(player.IsPlaying(), GetParam().playing);
}

INSTANTIATE_TEST_SUITE_P(Times, PlaybackFrameTest,
                         ::testing::Values(FrameCase{"Start", false, 0.0, 0, true},
                                           FrameCase{"WithinFirstFrame", false, 0.099, 0, true},
                                           FrameCase{"SecondFrame", false, 0.1, 1, true},
                                           FrameCase{"LastFrame", false, 0.95, 9, true},
                                           FrameCase{"PastTheEndStaysOnLastFrame", false, 3.0, 9,
                                                     false},
                                           FrameCase{"LoopingWrapsAround", true, 1.25, 2, true},
                                           FrameCase{"LoopingManyPasses", true, 10.35, 3, true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(FfmpegVideoPlayerTest, PlayPreparesAnUnpreparedVideo) {
    player.Play();
    EXPECT_TRUE(player.IsPrepared());
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(player.CurrentFrame(), 0);
}

TEST_F(FfmpegVideoPlayerTest, PauseHoldsTheFrameAndPlayGoesOn) {
    player.Play();
    now = 0.35;
    player.Pause();
    now = 2.0;
    EXPECT_EQ(player.CurrentFrame(), 3);
    EXPECT_FALSE(player.IsPlaying());
    player.Play();
    now = 2.2;
    EXPECT_EQ(player.CurrentFrame(), 5);
}

TEST_F(FfmpegVideoPlayerTest, PlayingAnEndedVideoStartsItOver) {
    player.Play();
    now = 3.0;
    EXPECT_FALSE(player.IsPlaying());
    player.Play();
    EXPECT_EQ(player.CurrentFrame(), 0);
    EXPECT_TRUE(player.IsPlaying());
}

struct SpeedCase {
    const char* label;
    float speed;
    std::int64_t frameAfterHalfASecond;
};

class PlaybackSpeedTest : public FfmpegVideoPlayerTest,
                          public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(PlaybackSpeedTest, SpeedScalesTheClock) {
    player.Play();
    now = 0.2;
    player.SetPlaybackSpeed(GetParam().speed);
    now = 0.45;
    EXPECT_EQ(player.CurrentFrame(), GetParam().frameAfterHalfASecond);
}

INSTANTIATE_TEST_SUITE_P(Speeds, PlaybackSpeedTest,
                         ::testing::Values(SpeedCase{"Normal", 1.0f, 4},
                                           SpeedCase{"Double", 2.0f, 7}, SpeedCase{"Zero", 0.0f, 2},
                                           SpeedCase{"NegativeHolds", -3.0f, 2}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(FfmpegVideoPlayerTest, StopUnpreparesThePlayer) {
    player.Play();
    now = 0.3;
    player.Stop();
    EXPECT_FALSE(player.IsPrepared());
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.FrameCount(), 0u);
    EXPECT_EQ(player.Texture(), 0u);
    EXPECT_EQ(player.CurrentFrame(), -1);
}

TEST_F(FfmpegVideoPlayerTest, PixelsAreThoseOfTheFrameOnShow) {
    player.Play();
    EXPECT_NEAR(MiddleRed(), ExpectedRed(0), 6);
    EXPECT_EQ(player.Width(), 32);
    EXPECT_EQ(player.Height(), 32);
    EXPECT_EQ(player.FrameRGBA().size(), 32u * 32u * 4u);
    now = 0.75;
    EXPECT_NEAR(MiddleRed(), ExpectedRed(7), 6);
    now = 0.95;
    EXPECT_NEAR(MiddleRed(), ExpectedRed(9), 6);
}

TEST_F(FfmpegVideoPlayerTest, LoopingBackDecodesFromTheStartAgain) {
    player.SetLooping(true);
    player.Play();
    now = 0.85;
    EXPECT_NEAR(MiddleRed(), ExpectedRed(8), 6);
    now = 1.25;
    EXPECT_NEAR(MiddleRed(), ExpectedRed(2), 6);
}

TEST_F(FfmpegVideoPlayerTest, PixelsAreOpaque) {
    player.Play();
    now = 0.5;
    const auto& pixels = player.FrameRGBA();
    ASSERT_FALSE(pixels.empty());
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        ASSERT_EQ(pixels[i], 255) << i;
}

TEST_F(FfmpegVideoPlayerTest, SoundRoutingIsKeptAsSet) {
    player.SetAudioOutputMode(platform::VideoAudioOutputMode::AudioSource);
    player.SetControlledAudioTrackCount(1);
    player.EnableAudioTrack(0, true);
    player.SetTargetAudioSource(0, 42);
    EXPECT_EQ(player.audioOutputMode(), platform::VideoAudioOutputMode::AudioSource);
    EXPECT_EQ(player.controlledAudioTrackCount(), 1);
    EXPECT_TRUE(player.IsAudioTrackEnabled(0));
    EXPECT_FALSE(player.IsAudioTrackEnabled(1));
    EXPECT_EQ(player.TargetAudioSource(0), 42u);
    EXPECT_EQ(player.TargetAudioSource(1), 0u);
}

TEST(FfmpegVideoPlayerFactoryTest, FindsEachLivePlayerByItsTexture) {
    engine::Resources resources;
    backends::FfmpegVideoPlayerFactory factory([] { return 0.0; }, resources);
    auto first = factory.CreatePlayer();
    auto second = factory.CreatePlayer();
    EXPECT_EQ(factory.PlayerFor(1), first.get());
    EXPECT_EQ(factory.PlayerFor(2), second.get());
    first.reset();
    EXPECT_EQ(factory.PlayerFor(1), nullptr);
    EXPECT_EQ(factory.PlayerFor(2), second.get());
}

TEST(FfmpegVideoPlayerFactoryTest, PlayerOutlivingItsFactoryGoesOnWorking) {
    engine::Resources resources;
    std::unique_ptr<platform::VideoPlayer> player;
    {
        backends::FfmpegVideoPlayerFactory factory([] { return 0.0; }, resources);
        player = factory.CreatePlayer();
    }
    LogCapture log;
    player->SetClip("Video/Anything");
    player->Prepare();
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_EQ(log.Count(LogLevel::Error, {"Video/Anything"}), 1u);
    player.reset();
}

}  // namespace
