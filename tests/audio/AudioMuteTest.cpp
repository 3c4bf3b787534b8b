#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "tests/audio/AudioTestSupport.h"

namespace {

using audiotest::AudioManagerTest;
using kelvan::AUDIO;
using kelvan::AudioManager;
using kelvan::CHANNEL;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr CHANNEL kAllChannels[] = {CHANNEL::MUSIC, CHANNEL::MUSIC_LAUNCH, CHANNEL::SFX,
                                    CHANNEL::SFX_LOOP, CHANNEL::VO};

struct MuteCase {
    const char* name;
    void (*mute)(AudioManager&, bool);
    std::set<CHANNEL> muted;
};

const MuteCase kMuteCases[] = {
    {"MuteSFX",
     [](AudioManager& m, bool on) { m.MuteSFX(on); },
     {CHANNEL::SFX, CHANNEL::SFX_LOOP, CHANNEL::VO}},
    {"MuteVO", [](AudioManager& m, bool on) { m.MuteVO(on); }, {CHANNEL::VO}},
    // The launch music stays audible with the music switched off.
    {"MuteMusic", [](AudioManager& m, bool on) { m.MuteMusic(on); }, {CHANNEL::MUSIC}},
};

class MuteRuleTest : public AudioManagerTest, public ::testing::WithParamInterface<MuteCase> {};

TEST_P(MuteRuleTest, MutesExactlyItsChannelsWhichThenIgnorePlayAndLoop) {
    const MuteCase& rule = GetParam();
    rule.mute(manager, true);

    for (CHANNEL channel : kAllChannels) {
        SCOPED_TRACE(std::string(kelvan::ChannelName(channel)));
        const bool muted = rule.muted.contains(channel);
        EXPECT_EQ(Channel(channel).mute, muted);
        output->ClearCalls();
        manager.Play(channel, AUDIO::SFX_Select);
        manager.Loop(channel, AUDIO::SFX_SearchLoop);
        EXPECT_EQ(output->calls().size(), muted ? 0u : 2u);
        EXPECT_EQ(manager.IsChannelPlaying(channel), !muted);
    }
}

TEST_P(MuteRuleTest, UnmutingLetsTheChannelsPlayAgain) {
    const MuteCase& rule = GetParam();
    rule.mute(manager, true);
    rule.mute(manager, false);

    for (CHANNEL channel : kAllChannels) {
        SCOPED_TRACE(std::string(kelvan::ChannelName(channel)));
        EXPECT_FALSE(Channel(channel).mute);
        manager.Play(channel, AUDIO::SFX_Select);
        EXPECT_TRUE(manager.IsChannelPlaying(channel));
    }
}

INSTANTIATE_TEST_SUITE_P(Switches, MuteRuleTest, ::testing::ValuesIn(kMuteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioManagerTest, StopOnAMutedChannelLetsItsClipGoOnToBeHeardWhenUnmuted) {
    manager.Loop(CHANNEL::MUSIC, AUDIO::MUS_BgLoop);
    manager.MuteMusic(true);
    output->ClearCalls();

    manager.Stop(CHANNEL::MUSIC, 0.5f);
    engine.StepSeconds(1.0);
    EXPECT_THAT(Calls(), IsEmpty());
    EXPECT_FALSE(log.Has("STOP CHANNEL = MUSIC, fadeTime = 0.5"));
    EXPECT_TRUE(manager.IsClipPlaying(CHANNEL::MUSIC, AUDIO::MUS_BgLoop));

    manager.MuteMusic(false);
    EXPECT_FALSE(Channel(CHANNEL::MUSIC).mute);
    EXPECT_TRUE(manager.IsClipPlaying(CHANNEL::MUSIC, AUDIO::MUS_BgLoop));
    EXPECT_FLOAT_EQ(Channel(CHANNEL::MUSIC).volume, 0.4f);
}

TEST_F(AudioManagerTest, MutingAChannelMidFadeLetsTheFadeFinishSilently) {
    manager.Loop(CHANNEL::VO, AUDIO::Ch3_Final_DxVox_BX_Sad, 1.0f);
    engine.StepSeconds(0.5);
    manager.MuteVO(true);
    engine.StepSeconds(5.5);

    EXPECT_TRUE(manager.IsChannelPlaying(CHANNEL::VO));
    EXPECT_TRUE(Channel(CHANNEL::VO).mute);
    EXPECT_FLOAT_EQ(Channel(CHANNEL::VO).volume, 1.0f);
}

TEST_F(AudioManagerTest, StopAllAudioReachesEverySourceOfTheAppEvenMutedOnes) {
    auto& other = engine.CreateObject("TutorialVoice").AddComponent<kelvan::AudioSource>();
    other.SetClip(kelvan::LoadAudioClip(engine, "Audio/TutorialVideo/Grand_B-X_HOW_TO_eng"));
    other.SetLoop(true);
    other.Play();
    manager.Loop(CHANNEL::MUSIC, AUDIO::MUS_BgLoop);
    manager.Loop(CHANNEL::SFX_LOOP, AUDIO::SFX_RoboBackgroundLoop);
    manager.Stop(CHANNEL::SFX_LOOP, 2.0f);
    manager.Play(CHANNEL::VO, AUDIO::Ch3_Final_DxVox_BX_Hello);
    manager.MuteMusic(true);
    output->ClearCalls();

    manager.StopAllAudio();
    for (CHANNEL channel : kAllChannels)
        EXPECT_FALSE(manager.IsChannelPlaying(channel)) << kelvan::ChannelName(channel);
    EXPECT_FALSE(other.isPlaying());
    EXPECT_THAT(Calls(),
                ::testing::UnorderedElementsAre("stop MUSIC", "stop MUSIC_LAUNCH", "stop SFX",
                                                "stop SFX_LOOP", "stop VO", "stop TutorialVoice"));

    // The fade-out that was under way does not stop its channel a second time.
    engine.StepSeconds(3.0);
    EXPECT_EQ(output->calls().size(), 6u);
}

TEST_F(AudioManagerTest, StopAllAudioExceptKeepsThatChannelAndItsFadeAndStopsTheRest) {
    auto& other = engine.CreateObject("TutorialVoice").AddComponent<kelvan::AudioSource>();
    other.SetClip(kelvan::LoadAudioClip(engine, "Audio/TutorialVideo/Grand_B-X_HOW_TO_eng"));
    other.Play();
    manager.Loop(CHANNEL::MUSIC, AUDIO::MUS_BgLoop, 1.0f);
    manager.Loop(CHANNEL::SFX_LOOP, AUDIO::SFX_RoboBackgroundLoop);
    manager.Stop(CHANNEL::SFX_LOOP, 2.0f);
    manager.Play(CHANNEL::VO, AUDIO::Ch3_Final_DxVox_BX_Hello);
    output->ClearCalls();

    manager.StopAllAudioExcept(CHANNEL::MUSIC);
    EXPECT_TRUE(manager.IsClipPlaying(CHANNEL::MUSIC, AUDIO::MUS_BgLoop));
    for (CHANNEL channel : kAllChannels) {
        if (channel == CHANNEL::MUSIC) continue;
        EXPECT_FALSE(manager.IsChannelPlaying(channel)) << kelvan::ChannelName(channel);
    }
    EXPECT_FALSE(other.isPlaying());
    EXPECT_THAT(Calls(),
                ::testing::UnorderedElementsAre("stop MUSIC_LAUNCH", "stop SFX", "stop SFX_LOOP",
                                                "stop VO", "stop TutorialVoice"));

    // The music's fade-in goes on to its volume; the stopped channel's fade-out is gone.
    engine.StepSeconds(3.0);
    EXPECT_TRUE(manager.IsClipPlaying(CHANNEL::MUSIC, AUDIO::MUS_BgLoop));
    EXPECT_GT(Channel(CHANNEL::MUSIC).volume, 0.0f);
    EXPECT_EQ(output->calls().size(), 5u);
}

}  // namespace
