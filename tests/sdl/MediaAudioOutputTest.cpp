#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <optional>
#include <string>

#include "backends/sdl/SdlAudioOutput.h"
#include "engine/Log.h"
#include "tests/backends/LogCapture.h"
#include "tests/sdl/MediaWavFile.h"
#include "tests/support/AssetFolders.h"
#include "tests/support/TempFolder.h"

namespace {

using backends::SdlAudioOutput;
using backends::testing::LogCapture;
using engine::LogLevel;

// An audio output on SDL's dummy sound device, over a temporary assets folder.
class SdlAudioOutputTest : public ::testing::Test {
  protected:
    SdlAudioOutputTest() {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        testsupport::UseAssetFolders(resources, {folder.Path()});
        std::filesystem::create_directories(folder / "Audio");
        // Long enough that no test sees it end by itself.
        sdltest::WriteWav(folder / "Audio/Beep.wav", {22050, 1, 16, 88200});
        output.emplace(resources);
    }

    int MixerVolume(platform::AudioOutput::SourceId source) {
        return Mix_Volume(*output->Channel(source), -1);
    }

    testsupport::TempFolder folder;
    engine::Resources resources;
    std::optional<SdlAudioOutput> output;
};

TEST_F(SdlAudioOutputTest, OpensTheDummyDevice) {
    EXPECT_TRUE(output->HasDevice());
}

struct LengthCase {
    const char* label;
    sdltest::WavLayout layout;
    double seconds;
};

class ClipLengthTest : public SdlAudioOutputTest,
                       public ::testing::WithParamInterface<LengthCase> {};

TEST_P(ClipLengthTest, LengthComesFromTheConvertedChunk) {
    sdltest::WriteWav(folder / "Audio/Clip.wav", GetParam().layout);
    const auto clip = output->LoadClip("Audio/Clip", "Clip");
    ASSERT_NE(clip, 0u);
    EXPECT_NEAR(output->ClipLength(clip), GetParam().seconds, 0.002);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ClipLengthTest,
                         ::testing::Values(LengthCase{"MonoHalfRate", {22050, 1, 16, 11025}, 0.5},
                                           LengthCase{"StereoFullRate", {44100, 2, 16, 44100}, 1.0},
                                           LengthCase{"EightBitLowRate", {11025, 1, 8, 2756}, 0.25},
                                           LengthCase{"OddRate", {48000, 2, 16, 12000}, 0.25}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SdlAudioOutputTest, MissingFileGivesNoClipAndLogsItsName) {
    LogCapture log;
    const auto clip = output->LoadClip("Audio/Nowhere", "Nowhere");
    EXPECT_EQ(clip, 0u);
    EXPECT_EQ(output->ClipLength(clip), 0.0);
    EXPECT_EQ(log.Count(LogLevel::Error, {"Audio/Nowhere"}), 1u);
}

TEST_F(SdlAudioOutputTest, CorruptFileGivesNoClipAndLogsItsName) {
    std::ofstream(folder / "Audio/Broken.wav") << "RIFF\x10\0\0\0WAVEnot really";
    LogCapture log;
    EXPECT_EQ(output->LoadClip("Audio/Broken", "Broken"), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error, {"Audio/Broken"}), 1u);
}

TEST_F(SdlAudioOutputTest, CompressedFileThatCannotBeDecodedIsLoggedWhenFirstNeeded) {
    std::ofstream(folder / "Audio/Garbled.ogg", std::ios::binary) << "OggS but nothing after";
    LogCapture log;
    const auto clip = output->LoadClip("Audio/Garbled", "Garbled");
    ASSERT_NE(clip, 0u) << "decoded in the background, so known to fail only later";
    const auto source = output->CreateSource("SFX");
    output->Play(source, clip, false);
    EXPECT_FALSE(output->IsPlaying(source));
    EXPECT_EQ(output->ClipLength(clip), 0.0);
    EXPECT_EQ(log.Count(LogLevel::Error, {"Audio/Garbled"}), 1u) << "logged once, by name";
}

TEST_F(SdlAudioOutputTest, LoadingTheSameResourceAgainGivesTheSameClip) {
    const auto first = output->LoadClip("Audio/Beep", "Beep");
    EXPECT_NE(first, 0u);
    EXPECT_EQ(output->LoadClip("Audio/Beep", "Beep again"), first);
}

TEST_F(SdlAudioOutputTest, PlayingSourceStopsWhenStopped) {
    const auto clip = output->LoadClip("Audio/Beep", "Beep");
    const auto source = output->CreateSource("SFX");
    EXPECT_FALSE(output->IsPlaying(source));
    output->Play(source, clip, false);
    EXPECT_TRUE(output->IsPlaying(source));
    output->Stop(source);
    EXPECT_FALSE(output->IsPlaying(source));
}

TEST_F(SdlAudioOutputTest, PlayWithUnknownClipLeavesTheSourceIdle) {
    const auto source = output->CreateSource("SFX");
    output->Play(source, 999, true);
    EXPECT_FALSE(output->IsPlaying(source));
}

TEST_F(SdlAudioOutputTest, UnknownSourceIsIgnored) {
    const auto clip = output->LoadClip("Audio/Beep", "Beep");
    output->Play(77, clip, true);
    output->SetVolume(77, 0.5f);
    output->SetMute(77, true);
    output->SetLoop(77, false);
    output->Stop(77);
    output->DestroySource(77);
    EXPECT_FALSE(output->IsPlaying(77));
    EXPECT_FALSE(output->Channel(77).has_value());
}

TEST_F(SdlAudioOutputTest, EachSourceHasItsOwnChannel) {
    const auto clip = output->LoadClip("Audio/Beep", "Beep");
    std::vector<platform::AudioOutput::SourceId> sources;
    std::set<int> channels;
    // More than the mixer's default eight channels.
    for (int i = 0; i < 12; ++i) {
        sources.push_back(output->CreateSource("S" + std::to_string(i)));
        channels.insert(*output->Channel(sources.back()));
    }
    EXPECT_EQ(channels.size(), sources.size());
    for (const auto source : sources)
        output->Play(source, clip, true);
    output->Stop(sources[3]);
    for (std::size_t i = 0; i < sources.size(); ++i)
        EXPECT_EQ(output->IsPlaying(sources[i]), i != 3) << i;
}

TEST_F(SdlAudioOutputTest, DestroyedSourceFallsSilentAndItsChannelIsReused) {
    const auto clip = output->LoadClip("Audio/Beep", "Beep");
    const auto first = output->CreateSource("A");
    const int channel = *output->Channel(first);
    output->Play(first, clip, true);
    output->DestroySource(first);
    EXPECT_FALSE(Mix_Playing(channel));
    EXPECT_FALSE(output->IsPlaying(first));
    const auto second = output->CreateSource("B");
    EXPECT_NE(second, first);
    EXPECT_EQ(*output->Channel(second), channel);
}

struct VolumeCase {
    const char* label;
    float volume;
    int mixer;
};

class SourceVolumeTest : public SdlAudioOutputTest,
                         public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(SourceVolumeTest, VolumeIsClampedAndScaledToTheMixer) {
    const auto source = output->CreateSource("Music");
    output->SetVolume(source, GetParam().volume);
    EXPECT_EQ(MixerVolume(source), GetParam().mixer);
}

INSTANTIATE_TEST_SUITE_P(
    Volumes, SourceVolumeTest,
    ::testing::Values(VolumeCase{"Full", 1.0f, 128}, VolumeCase{"Half", 0.5f, 64},
                      VolumeCase{"Silent", 0.0f, 0}, VolumeCase{"NegativeIsSilent", -0.5f, 0},
                      VolumeCase{"AboveOneIsFull", 3.0f, 128},
                      VolumeCase{"NotANumberIsSilent", std::numeric_limits<float>::quiet_NaN(), 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SdlAudioOutputTest, NewSourceStartsAtFullVolumeEvenOnAReusedChannel) {
    const auto first = output->CreateSource("A");
    output->SetVolume(first, 0.25f);
    output->DestroySource(first);
    const auto second = output->CreateSource("B");
    EXPECT_EQ(MixerVolume(second), MIX_MAX_VOLUME);
}

TEST_F(SdlAudioOutputTest, MutedSourceGoesOnPlayingSilentlyAndKeepsItsVolume) {
    const auto clip = output->LoadClip("Audio/Beep", "Beep");
    const auto source = output->CreateSource("VO");
    output->SetVolume(source, 0.5f);
    output->Play(source, clip, true);
    output->SetMute(source, true);
    EXPECT_EQ(MixerVolume(source), 0);
    EXPECT_TRUE(output->IsPlaying(source));
    output->SetVolume(source, 0.75f);
    EXPECT_EQ(MixerVolume(source), 0);
    output->SetMute(source, false);
    EXPECT_EQ(MixerVolume(source), 96);
}

TEST_F(SdlAudioOutputTest, SourceThatStopsLoopingFinishesItsPass) {
    const auto clip = output->LoadClip("Audio/Beep", "Beep");
    const auto source = output->CreateSource("Music");
    output->Play(source, clip, true);
    output->SetLoop(source, false);
    EXPECT_TRUE(output->IsPlaying(source));
}

// Without a sound device the app goes on, silently.
class SilentSdlAudioOutputTest : public ::testing::Test {
  protected:
    SilentSdlAudioOutputTest() {
        ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        testsupport::UseAssetFolders(resources, {folder.Path()});
        std::filesystem::create_directories(folder / "Audio");
        // Long enough that no test sees it end by itself.
        sdltest::WriteWav(folder / "Audio/Beep.wav", {22050, 1, 16, 88200});
    }
    ~SilentSdlAudioOutputTest() override { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }

    testsupport::TempFolder folder;
    engine::Resources resources;
};

TEST_F(SilentSdlAudioOutputTest, LogsOnceAndPlaysNothing) {
    LogCapture log;
    SdlAudioOutput output(resources);
    EXPECT_FALSE(output.HasDevice());
    EXPECT_EQ(log.Count(LogLevel::Warning, {"no sound device"}), 1u);
    const auto clip = output.LoadClip("Audio/Beep", "Beep");
    const auto source = output.CreateSource("SFX");
    EXPECT_NE(clip, 0u);
    EXPECT_NE(source, 0u);
    output.SetVolume(source, 0.5f);
    output.Play(source, clip, true);
    EXPECT_FALSE(output.IsPlaying(source));
    EXPECT_EQ(log.Count(LogLevel::Warning, {"no sound device"}), 1u);
}

TEST_F(SilentSdlAudioOutputTest, WavClipKeepsItsLength) {
    SdlAudioOutput output(resources);
    EXPECT_NEAR(output.ClipLength(output.LoadClip("Audio/Beep", "Beep")), 4.0, 0.002);
}

TEST_F(SilentSdlAudioOutputTest, MissingFileIsStillLogged) {
    SdlAudioOutput output(resources);
    LogCapture log;
    EXPECT_EQ(output.LoadClip("Audio/Nowhere", "Nowhere"), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error, {"Audio/Nowhere"}), 1u);
}

}  // namespace
