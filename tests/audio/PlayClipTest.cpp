#include "audio/PlayClip.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "audio/AudioManager.h"
#include "tests/audio/AudioTestSupport.h"

namespace {

using audiotest::AudioManagerTest;
using kelvan::AUDIO;
using kelvan::CHANNEL;

TEST_F(AudioManagerTest, PlayClipPlaysOnTheChannelOnce) {
    kelvan::PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    ASSERT_EQ(output->calls().size(), 1u);
    EXPECT_THAT(Calls(), ::testing::ElementsAre(::testing::StartsWith("play SFX SFX_ButtonPress")));
    EXPECT_TRUE(manager.IsClipPlaying(CHANNEL::SFX, AUDIO::SFX_ButtonPress));
}

TEST_F(AudioManagerTest, PlayClipPlaysNothingWhileTheAppQuits) {
    engine.Quit();
    kelvan::PlayClip(CHANNEL::VO, AUDIO::Ch3_Final_DxVox_BX_Happy);
    EXPECT_THAT(output->calls(), ::testing::IsEmpty());
}

}  // namespace
