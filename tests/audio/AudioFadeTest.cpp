#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "audio/AudioManager.h"
#include "tests/audio/AudioTestSupport.h"

namespace {

using audiotest::AudioManagerTest;
using kelvan::AUDIO;
using kelvan::CHANNEL;

constexpr double kFrame = 1.0 / 60.0;

struct FadeInCase {
    CHANNEL channel;
    float fadeTime;
    float target;            // the channel's default volume
    double secondsToTarget;  // the volume rises by 0.2 / fadeTime per second
};

const FadeInCase kFadeIns[] = {
    {CHANNEL::MUSIC, 0.5f, 0.4f, 1.0},         {CHANNEL::SFX, 0.5f, 1.0f, 2.5},
    {CHANNEL::SFX_LOOP, 1.0f, 0.5f, 2.5},      {CHANNEL::VO, 0.25f, 1.0f, 1.25},
    {CHANNEL::MUSIC_LAUNCH, 2.0f, 1.0f, 10.0},
};

class FadeInTest : public AudioManagerTest, public ::testing::WithParamInterface<FadeInCase> {};

TEST_P(FadeInTest, RisesFromSilenceAtItsRateAndSettlesOnTheChannelVolume) {
    const FadeInCase& fade = GetParam();
    manager.Loop(fade.channel, AUDIO::SFX_SearchLoop, fade.fadeTime);
    const double rate = 0.2 / fade.fadeTime;
    EXPECT_TRUE(manager.IsChannelPlaying(fade.channel));
    EXPECT_NEAR(Channel(fade.channel).volume, rate * kFrame, 1e-4);

    engine.StepSeconds(fade.secondsToTarget / 2);
    EXPECT_NEAR(Channel(fade.channel).volume, fade.target / 2, 2 * rate * kFrame);

    engine.StepSeconds(fade.secondsToTarget / 2 - 0.1);
    EXPECT_LT(Channel(fade.channel).volume, fade.target);

    engine.StepSeconds(0.1 + 2 * kFrame);
    EXPECT_FLOAT_EQ(Channel(fade.channel).volume, fade.target);
    engine.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(Channel(fade.channel).volume, fade.target);
}

INSTANTIATE_TEST_SUITE_P(Channels, FadeInTest, ::testing::ValuesIn(kFadeIns), [](const auto& info) {
    return std::string(kelvan::ChannelName(info.param.channel));
});

TEST_F(AudioManagerTest, WithoutFadeAClipStartsAtFullVolumeThenTakesTheChannelVolume) {
    manager.Loop(CHANNEL::MUSIC, AUDIO::MUS_BgLoop, 0.0f);
    EXPECT_FLOAT_EQ(Channel(CHANNEL::MUSIC).volume, 1.0f);
    engine.StepFrames(1);
    EXPECT_FLOAT_EQ(Channel(CHANNEL::MUSIC).volume, 0.4f);
}

struct VolumeCase {
    const char* name;
    float maxVolume;
    float expected;
};

const VolumeCase kVolumes[] = {
    {"Given", 0.3f, 0.3f},
    {"ZeroMeansTheDefault", 0.0f, 0.5f},
    {"NegativeMeansTheDefault", -1.0f, 0.5f},
    {"AboveOneIsCappedAtOne", 1.5f, 1.0f},
};

class MaxVolumeTest : public AudioManagerTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(MaxVolumeTest, FadeEndsOnTheVolumeAskedFor) {
    manager.Loop(CHANNEL::SFX_LOOP, AUDIO::SFX_SearchLoop, 0.1f, GetParam().maxVolume);
    engine.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(Channel(CHANNEL::SFX_LOOP).volume, GetParam().expected);
    EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(MaxVolumes, MaxVolumeTest, ::testing::ValuesIn(kVolumes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioManagerTest, SetVolumeAlsoBecomesTheChannelDefault) {
    manager.SetVolume(CHANNEL::MUSIC, 0.8f);
    EXPECT_FLOAT_EQ(Channel(CHANNEL::MUSIC).volume, 0.8f);

    manager.Loop(CHANNEL::MUSIC, AUDIO::MUS_BgLoop, 0.5f);
    engine.StepSeconds(5.0);
    EXPECT_FLOAT_EQ(Channel(CHANNEL::MUSIC).volume, 0.8f);
}

struct FadeOutCase {
    const char* name;
    CHANNEL channel;  // playing at its default volume
};

const FadeOutCase kFadeOuts[] = {{"Quiet", CHANNEL::MUSIC}, {"Loud", CHANNEL::SFX}};

class FadeOutTest : public AudioManagerTest, public ::testing::WithParamInterface<FadeOutCase> {};

TEST_P(FadeOutTest, LastsItsFadeTimeWhateverTheVolumeThenStops) {
    const CHANNEL channel = GetParam().channel;
    manager.Loop(channel, AUDIO::Kelvane30secLoop_V3);
    engine.StepFrames(2);
    const double stopAt = engine.time().timeAsDouble;
    manager.Stop(channel, 1.0f);

    engine.StepSeconds(0.9);
    EXPECT_TRUE(manager.IsChannelPlaying(channel));
    EXPECT_GT(Channel(channel).volume, 0.0f);

    engine.StepSeconds(0.1 + 2 * kFrame);
    EXPECT_FALSE(manager.IsChannelPlaying(channel));
    EXPECT_FLOAT_EQ(Channel(channel).volume, 0.0f);
    ASSERT_FALSE(output->calls().empty());
    EXPECT_EQ(output->calls().back().action, backends::AudioAction::Stop);
    EXPECT_NEAR(output->calls().back().time - stopAt, 1.0, 2.5 * kFrame);
}

INSTANTIATE_TEST_SUITE_P(Volumes, FadeOutTest, ::testing::ValuesIn(kFadeOuts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioManagerTest, StopWithoutFadeSilencesAtOnceAndStopsByTheNextFrame) {
    manager.Loop(CHANNEL::SFX_LOOP, AUDIO::SFX_RoboBackgroundLoop);
    engine.StepFrames(2);
    manager.Stop(CHANNEL::SFX_LOOP);
    EXPECT_FLOAT_EQ(Channel(CHANNEL::SFX_LOOP).volume, 0.0f);
    engine.StepFrames(1);
    EXPECT_FALSE(manager.IsChannelPlaying(CHANNEL::SFX_LOOP));
}

TEST_F(AudioManagerTest, APlayRightAfterAStopKeepsTheNewClipPlaying) {
    manager.Loop(CHANNEL::MUSIC, AUDIO::MUS_BgLoop);
    engine.StepFrames(2);
    manager.Stop(CHANNEL::MUSIC, 1.0f);
    engine.StepSeconds(0.5);
    manager.Loop(CHANNEL::MUSIC, AUDIO::Kelvane30secLoop_V3, 0.5f);

    engine.StepSeconds(2.0);
    EXPECT_TRUE(manager.IsClipPlaying(CHANNEL::MUSIC, AUDIO::Kelvane30secLoop_V3));
    EXPECT_FLOAT_EQ(Channel(CHANNEL::MUSIC).volume, 0.4f);
}

TEST_F(AudioManagerTest, AStopDuringAFadeInFadesOutFromWhereTheVolumeGot) {
    manager.Loop(CHANNEL::SFX, AUDIO::SFX_SearchLoop, 1.0f);
    engine.StepSeconds(2.0);
    const float reached = Channel(CHANNEL::SFX).volume;
    ASSERT_GT(reached, 0.3f);
    ASSERT_LT(reached, 0.5f);

    manager.Stop(CHANNEL::SFX, 0.5f);
    engine.StepSeconds(0.25);
    EXPECT_LT(Channel(CHANNEL::SFX).volume, reached * 0.6f);
    engine.StepSeconds(0.25 + 2 * kFrame);
    EXPECT_FALSE(manager.IsChannelPlaying(CHANNEL::SFX));
}

TEST_F(AudioManagerTest, FadesFollowGameTimeAndHoldWhileItIsStopped) {
    manager.Loop(CHANNEL::VO, AUDIO::Ch3_Final_DxVox_BX_Happy, 0.5f);
    engine.StepSeconds(0.5);
    const float before = Channel(CHANNEL::VO).volume;
    engine.time().timeScale = 0.0f;
    engine.StepSeconds(3.0);
    EXPECT_FLOAT_EQ(Channel(CHANNEL::VO).volume, before);
    engine.time().timeScale = 1.0f;
    engine.StepSeconds(3.0);
    EXPECT_FLOAT_EQ(Channel(CHANNEL::VO).volume, 1.0f);
}

}  // namespace
