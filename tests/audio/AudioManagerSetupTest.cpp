#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioClipTable.h"
#include "audio/AudioManager.h"
#include "audio/AudioSource.h"
#include "tests/audio/AudioTestSupport.h"

namespace {

using audiotest::AudioEngineTest;
using audiotest::AudioManagerTest;
using kelvan::AUDIO;
using kelvan::AudioManager;
using kelvan::CHANNEL;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(AudioEngineTest, SetUpLoadsEveryClipOnceAndNamesTheObject) {
    AudioManager* manager = AudioManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject().name(), "AudioManager");
    EXPECT_TRUE(log.Has("Loaded audio"));

    std::vector<std::string> expected;
    for (const auto& entry : kelvan::AudioClipTable())
        expected.emplace_back(entry.resource);
    EXPECT_EQ(output->loads(), expected);

    const auto sources = manager->gameObject().GetComponents<kelvan::AudioSource>();
    std::vector<std::string> labels;
    for (const auto* source : sources)
        labels.push_back(source->label());
    EXPECT_THAT(labels, ElementsAre("MUSIC", "MUSIC_LAUNCH", "SFX", "SFX_LOOP", "VO"));
}

TEST_F(AudioManagerTest, SurvivesASceneChange) {
    engine.RegisterScene("Next", [](engine::Engine& e) { e.CreateObject("Thing"); });
    manager.Loop(CHANNEL::MUSIC, AUDIO::MUS_BgLoop);
    engine.LoadScene("Next");
    engine.StepFrames(2);

    ASSERT_EQ(engine.GetActiveScene()->name(), "Next");
    EXPECT_EQ(AudioManager::Instance(), &manager);
    EXPECT_TRUE(manager.gameObject().activeInHierarchy());
    EXPECT_TRUE(manager.IsClipPlaying(CHANNEL::MUSIC, AUDIO::MUS_BgLoop));
}

TEST_F(AudioManagerTest, ASecondCopySetsNothingUpAndPlaysNothing) {
    const std::size_t loads = output->loads().size();
    auto& copy = engine.CreateObject("Scene copy").AddComponent<AudioManager>();

    EXPECT_EQ(AudioManager::Instance(), &manager);
    EXPECT_EQ(copy.gameObject().name(), "Scene copy");
    EXPECT_THAT(copy.gameObject().GetComponents<kelvan::AudioSource>(), IsEmpty());
    EXPECT_EQ(output->loads().size(), loads);

    copy.Play(CHANNEL::SFX, AUDIO::SFX_Back);
    EXPECT_THAT(Calls(), IsEmpty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(AudioManagerTest, PlayLoopAndStopAreLoggedAndCarriedOut) {
    manager.Play(CHANNEL::VO, AUDIO::Ch3_Final_DxVox_BX_Hello);
    manager.Loop(CHANNEL::MUSIC, AUDIO::MUS_BgLoop, 0.5f);
    manager.Stop(CHANNEL::MUSIC, 0.25f);
    engine.StepSeconds(0.5);

    EXPECT_TRUE(
        log.Has("CHANNEL = VO, audio = Ch3_Final_DxVox_BX_Hello, loop = False, fadeTime = 0"));
    EXPECT_TRUE(log.Has("CHANNEL = MUSIC, audio = MUS_BgLoop, loop = True, fadeTime = 0.5"));
    EXPECT_TRUE(log.Has("STOP CHANNEL = MUSIC, fadeTime = 0.25"));
    EXPECT_THAT(Calls(), ElementsAre("play VO Ch3_Final_DxVox_BX_Hello "
                                     "Audio/VO/English/Ch3_Final_DxVox_BX_Hello",
                                     "loop MUSIC MUS_BgLoop Audio/SFX/MUS_BGLoop", "stop MUSIC"));
}

TEST_F(AudioManagerTest, PlayOnSfxCutsTheEffectPlayingThere) {
    manager.Play(CHANNEL::SFX, AUDIO::SFX_Popup);
    engine.StepSeconds(0.25);
    manager.Play(CHANNEL::SFX, AUDIO::SFX_Back);

    EXPECT_FALSE(manager.IsClipPlaying(CHANNEL::SFX, AUDIO::SFX_Popup));
    EXPECT_TRUE(manager.IsClipPlaying(CHANNEL::SFX, AUDIO::SFX_Back));
    // The new clip starts from its beginning.
    EXPECT_DOUBLE_EQ(Channel(CHANNEL::SFX).startTime, engine.time().timeAsDouble);
    EXPECT_THAT(Calls(), ElementsAre("play SFX SFX_Popup Audio/SFX/SFX_Popup4",
                                     "play SFX SFX_Back Audio/SFX/SFX_Back"));
}

TEST_F(AudioManagerTest, IsClipPlayingTellsALoopFromItsVariant) {
    manager.Loop(CHANNEL::MUSIC, AUDIO::Kelvane30secLoop_V3ALT);

    EXPECT_TRUE(manager.IsChannelPlaying(CHANNEL::MUSIC));
    EXPECT_TRUE(manager.IsClipPlaying(CHANNEL::MUSIC, AUDIO::Kelvane30secLoop_V3ALT));
    EXPECT_FALSE(manager.IsClipPlaying(CHANNEL::MUSIC, AUDIO::Kelvane30secLoop_V3));
    EXPECT_FALSE(manager.IsClipPlaying(CHANNEL::SFX, AUDIO::Kelvane30secLoop_V3ALT));
}

TEST_F(AudioEngineTest, AOneShotEndsWithItsClipWhileALoopGoesOn) {
    output->SetClipLength("Audio/SFX/SFX_Repair1", 0.5);
    output->SetClipLength("Audio/SFX/SFX_SearchLoop", 0.5);
    AudioManager& manager = *AudioManager::Instance();
    EXPECT_FLOAT_EQ(manager.GetDuration(AUDIO::SFX_Repair), 0.5f);

    manager.Play(CHANNEL::SFX, AUDIO::SFX_Repair);
    manager.Loop(CHANNEL::SFX_LOOP, AUDIO::SFX_SearchLoop);
    engine.StepSeconds(0.4);
    EXPECT_TRUE(manager.IsChannelPlaying(CHANNEL::SFX));
    engine.StepSeconds(0.2);
    EXPECT_FALSE(manager.IsChannelPlaying(CHANNEL::SFX));
    EXPECT_FALSE(manager.IsClipPlaying(CHANNEL::SFX, AUDIO::SFX_Repair));
    engine.StepSeconds(2.0);
    EXPECT_TRUE(manager.IsClipPlaying(CHANNEL::SFX_LOOP, AUDIO::SFX_SearchLoop));
}

TEST_F(AudioEngineTest, AClipThatFailedToLoadLastsNothingAndPlaysNothing) {
    output->FailToLoad("Audio/SFX/SFX_Error1");
    AudioManager& manager = *AudioManager::Instance();
    output->ClearCalls();

    EXPECT_FLOAT_EQ(manager.GetDuration(AUDIO::SFX_Error), 0.0f);
    manager.Play(CHANNEL::SFX, AUDIO::SFX_Error);
    engine.StepFrames(2);
    EXPECT_FALSE(manager.IsChannelPlaying(CHANNEL::SFX));
    EXPECT_FALSE(manager.IsClipPlaying(CHANNEL::SFX, AUDIO::SFX_Error));
    EXPECT_THAT(Calls(), IsEmpty());
}

// Calls from outside with values no enumerator has are refused, never a crash.
TEST_F(AudioManagerTest, OutOfRangeChannelsAndClipsAreRefused) {
    const auto badChannel = static_cast<CHANNEL>(kelvan::NUM_CHANNELS);
    const auto badClip = static_cast<AUDIO>(-1);
    manager.Play(badChannel, AUDIO::SFX_Back);
    manager.Loop(CHANNEL::MUSIC, badClip);
    manager.Stop(badChannel);
    manager.SetVolume(badChannel, 0.5f);
    EXPECT_FALSE(manager.IsChannelPlaying(badChannel));
    EXPECT_FALSE(manager.IsClipPlaying(CHANNEL::MUSIC, badClip));
    EXPECT_FLOAT_EQ(manager.GetDuration(static_cast<AUDIO>(kelvan::NUM_AUDIO)), 0.0f);

    EXPECT_THAT(Calls(), IsEmpty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 6);
}

TEST(AudioManagerWithoutOutput, RunsSilentlyWithOneWarning) {
    audiotest::LogLines log;
    engine::Engine engine;
    AudioManager& manager = *AudioManager::Instance();
    manager.Loop(CHANNEL::MUSIC, AUDIO::MUS_BgLoop);
    engine.StepFrames(3);

    EXPECT_FALSE(manager.IsChannelPlaying(CHANNEL::MUSIC));
    EXPECT_FLOAT_EQ(manager.GetDuration(AUDIO::MUS_BgLoop), 0.0f);
    int audioWarnings = 0;
    for (const auto& line : log.lines)
        if (line.level == engine::LogLevel::Warning &&
            line.text.find("audio output") != std::string::npos)
            ++audioWarnings;
    EXPECT_EQ(audioWarnings, 1);
}

}  // namespace
