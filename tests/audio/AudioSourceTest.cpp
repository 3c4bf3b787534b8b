#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "tests/audio/AudioTestSupport.h"

namespace {

using audiotest::AudioEngineTest;
using kelvan::AudioSource;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AudioSourceTest : public AudioEngineTest {
  protected:
    AudioSource& MakeSource(const std::string& name) {
        auto& source = engine.CreateObject(name).AddComponent<AudioSource>();
        source.SetClip(kelvan::LoadAudioClip(engine, "Audio/SFX/SFX_Toggle1"));
        return source;
    }
};

TEST_F(AudioSourceTest, IsNamedAfterItsObjectAndItsClipAfterTheResource) {
    AudioSource& source = MakeSource("SkipButton");
    source.Play();
    EXPECT_EQ(source.clip().name, "SFX_Toggle1");
    EXPECT_THAT(Calls(), ElementsAre("play SkipButton SFX_Toggle1 Audio/SFX/SFX_Toggle1"));
}

TEST_F(AudioSourceTest, FallsSilentWhenItsObjectIsDeactivated) {
    AudioSource& source = MakeSource("Voice");
    source.SetLoop(true);
    source.Play();
    source.gameObject().SetActive(false);

    EXPECT_FALSE(source.isPlaying());
    EXPECT_THAT(Calls(), ElementsAre("loop Voice SFX_Toggle1 Audio/SFX/SFX_Toggle1", "stop Voice"));
}

TEST_F(AudioSourceTest, IsForgottenByTheOutputWhenItsObjectIsDestroyed) {
    AudioSource& source = MakeSource("Voice");
    source.SetLoop(true);
    source.Play();
    engine.Destroy(source.gameObject());
    engine.StepFrames(1);

    EXPECT_EQ(output->Source("Voice"), nullptr);
    EXPECT_THAT(Calls(), ElementsAre("loop Voice SFX_Toggle1 Audio/SFX/SFX_Toggle1", "stop Voice"));
}

TEST_F(AudioSourceTest, RefusesToPlayWhileItsObjectIsInactive) {
    auto& object = engine.CreateObject("Hidden");
    object.SetActive(false);
    auto& source = object.AddComponent<AudioSource>();
    source.SetClip(kelvan::LoadAudioClip(engine, "Audio/SFX/SFX_Toggle1"));
    source.Play();

    EXPECT_FALSE(source.isPlaying());
    EXPECT_THAT(Calls(), IsEmpty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST_F(AudioSourceTest, SettingsMadeBeforeItWakesReachTheOutput) {
    auto& object = engine.CreateObject("Later");
    object.SetActive(false);
    auto& source = object.AddComponent<AudioSource>("Later");
    source.SetVolume(0.3f);
    source.SetMute(true);
    source.SetLoop(true);
    EXPECT_EQ(output->Source("Later"), nullptr);

    object.SetActive(true);
    const auto* state = output->Source("Later");
    ASSERT_NE(state, nullptr);
    EXPECT_FLOAT_EQ(state->volume, 0.3f);
    EXPECT_TRUE(state->mute);
    EXPECT_TRUE(state->loop);
}

TEST_F(AudioSourceTest, WithoutALoadedClipPlaysNothing) {
    auto& source = engine.CreateObject("Empty").AddComponent<AudioSource>();
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_THAT(Calls(), IsEmpty());
}

struct VolumeCase {
    const char* name;
    float given;
    float kept;
};

const VolumeCase kVolumes[] = {
    {"InRange", 0.5f, 0.5f},
    {"Negative", -0.5f, 0.0f},
    {"AboveOne", 2.0f, 1.0f},
    {"NotANumber", std::numeric_limits<float>::quiet_NaN(), 0.0f},
};

class SourceVolumeTest : public AudioSourceTest,
                         public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(SourceVolumeTest, IsKeptWithinZeroToOne) {
    AudioSource& source = MakeSource("Voice");
    source.SetVolume(GetParam().given);
    EXPECT_FLOAT_EQ(source.volume(), GetParam().kept);
    EXPECT_FLOAT_EQ(output->Source("Voice")->volume, GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Volumes, SourceVolumeTest, ::testing::ValuesIn(kVolumes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
