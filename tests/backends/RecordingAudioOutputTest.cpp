#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "backends/headless/RecordingAudioOutput.h"
#include "engine/Log.h"
#include "tests/backends/LogCapture.h"

namespace {

using backends::AudioAction;
using backends::AudioCall;
using backends::AudioTraceLine;
using backends::RecordingAudioOutput;

class RecordingAudioOutputTest : public ::testing::Test {
  protected:
    double now = 10.0;
    RecordingAudioOutput output{[this] { return now; }, 2.0};
};

TEST_F(RecordingAudioOutputTest, ALoopTurnedOffPlaysThePassUnderWayToItsEnd) {
    const auto clip = output.LoadClip("Audio/SFX/SFX_SearchLoop", "SFX_SearchLoop");
    const auto source = output.CreateSource("SFX_LOOP");
    output.Play(source, clip, true);
    now += 5.0;  // the third pass runs from 4 s to 6 s
    output.SetLoop(source, false);

    now += 0.9;
    EXPECT_TRUE(output.IsPlaying(source));
    now += 0.2;
    EXPECT_FALSE(output.IsPlaying(source));
}

TEST_F(RecordingAudioOutputTest, AOneShotTurnedIntoALoopAfterItEndedStaysEnded) {
    const auto clip = output.LoadClip("Audio/SFX/SFX_Back", "SFX_Back");
    const auto source = output.CreateSource("SFX");
    output.Play(source, clip, false);
    now += 3.0;
    output.SetLoop(source, true);
    EXPECT_FALSE(output.IsPlaying(source));
}

TEST_F(RecordingAudioOutputTest, ClipsLastTheLengthTheyWereGivenOrTheDefault) {
    output.SetClipLength("Audio/SFX/SFX_Back", 0.25);
    output.SetClipLength("Audio/SFX/SFX_Error1", -3.0);
    EXPECT_DOUBLE_EQ(output.ClipLength(output.LoadClip("Audio/SFX/SFX_Back", "SFX_Back")), 0.25);
    EXPECT_DOUBLE_EQ(output.ClipLength(output.LoadClip("Audio/SFX/SFX_Error1", "SFX_Error")), 0.0);
    EXPECT_DOUBLE_EQ(output.ClipLength(output.LoadClip("Audio/SFX/SFX_Select", "SFX_Select")), 2.0);
    EXPECT_DOUBLE_EQ(output.ClipLength(999), 0.0);
}

TEST_F(RecordingAudioOutputTest, LoadingAResourceAgainGivesTheSameClip) {
    const auto first = output.LoadClip("Audio/SFX/SFX_Back", "SFX_Back");
    EXPECT_NE(first, 0u);
    EXPECT_EQ(output.LoadClip("Audio/SFX/SFX_Back", "SFX_Back"), first);
    EXPECT_NE(output.LoadClip("Audio/SFX/SFX_Select", "SFX_Select"), first);
}

TEST_F(RecordingAudioOutputTest, AResourceThatFailsLoadsAsNoClipAndIsLogged) {
    backends::testing::LogCapture log;
    output.FailToLoad("Audio/VO/French/missing");
    EXPECT_EQ(output.LoadClip("Audio/VO/French/missing", "Hello"), 0u);
    EXPECT_EQ(output.LoadClip("", "Nothing"), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, {}), 2u);
}

TEST_F(RecordingAudioOutputTest, UnknownSourcesAndClipsAreIgnored) {
    const auto source = output.CreateSource("VO");
    output.Play(source, 42, false);
    output.Play(77, output.LoadClip("Audio/SFX/SFX_Back", "SFX_Back"), false);
    output.Stop(77);
    output.SetVolume(77, 0.5f);
    output.DestroySource(77);
    EXPECT_FALSE(output.IsPlaying(source));
    EXPECT_FALSE(output.IsPlaying(77));
    EXPECT_TRUE(output.calls().empty());
}

TEST_F(RecordingAudioOutputTest, EveryCallIsRaisedAsItIsRecorded) {
    std::vector<std::string> lines;
    const auto id = output.recorded.Subscribe(
        [&lines](const AudioCall& call) { lines.push_back(AudioTraceLine(call)); });
    const auto source = output.CreateSource("VO");
    output.Play(
        source,
        output.LoadClip("Audio/VO/English/Ch3_Final_DxVox_BX_Hello", "Ch3_Final_DxVox_BX_Hello"),
        false);
    now = 12.3456;
    output.Stop(source);
    output.recorded.Unsubscribe(id);

    EXPECT_THAT(lines, ::testing::ElementsAre(
                           "{\"t\":10.000,\"audio\":\"play\",\"channel\":\"VO\",\"clip\":"
                           "\"Ch3_Final_DxVox_BX_Hello\",\"resource\":"
                           "\"Audio/VO/English/Ch3_Final_DxVox_BX_Hello\"}",
                           "{\"t\":12.346,\"audio\":\"stop\",\"channel\":\"VO\"}"));
}

TEST(AudioTraceLineTest, EscapesWhatJsonCannotHoldAsIs) {
    const AudioCall call{1.5, AudioAction::Loop, "Odd \"name\"\\", "a\tb", "line\nend\x01"};
    EXPECT_EQ(AudioTraceLine(call),
              "{\"t\":1.500,\"audio\":\"loop\",\"channel\":\"Odd \\\"name\\\"\\\\\",\"clip\":"
              "\"a\\tb\",\"resource\":\"line\\nend\\u0001\"}");
}

}  // namespace
