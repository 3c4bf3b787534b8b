// The Find the Ball results: found, not found, the wait after them, play again, voice lines.

#include <span>

#include "app/Constants.h"
#include "audio/AudioManager.h"
#include "audio/PlayClip.h"
#include "engine/Engine.h"
#include "engine/WeakObject.h"
#include "games/FindTheBallController.h"
#include "games/GenericBallLogic.h"
#include "protocol/RandomBuckets.h"

namespace kelvan {

namespace {

constexpr const char* kResultWaitRoutine = "WaitForSequenceEnded";
constexpr const char* kHelloRoutine = "HelloVoiceLine";
constexpr const char* kSadRoutine = "SadVoiceLine";

}  // namespace

// Both outcomes end here. The flags gameon and isSearchingForBall are cleared first, and Hot and
// Cold's RunGame takes no game step without them; the timed wait started below then leads to
// PlayAgain.
void FindTheBallController::ShowResult(bool found) {
    StopToy();
    if (GenericBallLogic* shared = SharedLogic()) shared->gameon = false;
    isSearchingForBall = false;
    AudioManager* audio = AudioManager::Instance();
    // Silence has to come before the result tune, since stopping everything after Play would cut
    // the tune off.
    if (audio) audio->StopAllAudio();
    isPlayingSearchLoopSfx = false;
    if (audio) {
        if (found) audio->Stop(CHANNEL::SFX_LOOP);
        audio->Stop(CHANNEL::MUSIC);
        audio->Play(CHANNEL::SFX, found ? AUDIO::MUS_WinGame : AUDIO::MUS_LoseGame);
    }
    const std::span<const std::uint8_t> bucket =
        found ? std::span<const std::uint8_t>(RandomBuckets::BallFound)
              : std::span<const std::uint8_t>(RandomBuckets::GameLost);
    // DrawIndex gives a position in the bucket, so what the toy is sent is the entry found there,
    // not the draw itself.
    const std::uint8_t sequence =
        bucket[RandomBuckets::DrawIndex(bucket, engine().random().generator())];
    if (BLEManager* link = Link())
        link->PlaySequence(static_cast<std::uint8_t>(SequenceType::HIGH_LEVEL), sequence);
    // Must follow the Play above: SadVoiceLine waits only while the SFX channel is busy, so
    // started earlier it could speak before the tune.
    if (!found) StartSadVoiceLine();
    StartResultWait();
    DisplayCenterImage(found ? "Found" : "NotFound");
    SetWireColor(Constants::ELECTRICITY_TINT,
                 found ? Constants::ELECTRICITY_GREEN_GLOW : Constants::ELECTRICITY_RED_GLOW);
    if (GenericBallLogic* shared = SharedLogic()) shared->BX_ResetSpeedTilt();
}

void FindTheBallController::BallFound() {
    ShowResult(true);
}

void FindTheBallController::BallNotFound() {
    ShowResult(false);
}

void FindTheBallController::StartResultWait() {
    StartRoutine(kResultWaitRoutine, WaitForSequenceEnded(SEC_WAIT_AFTER_RESULT));
}

// Waits by the clock, not for a report from the toy. The flag is true just for the length of the
// wait and is down again before PlayAgain runs.
engine::Routine FindTheBallController::WaitForSequenceEnded(float seconds) {
    isAdvancingStateOnSequenceEnded = true;
    co_await engine::Seconds{seconds};
    isAdvancingStateOnSequenceEnded = false;
    PlayAgain();
}

void FindTheBallController::PlayAgain() {
    StopToy();
    isSearchingForBall = false;
    if (GenericBallLogic* shared = SharedLogic()) {
        shared->gameon = false;
        // GenericBallLogic_Reset leaves these two alone. With seenagainflag still 1, SeenBallLogic
        // would count the next chase as a find at once, because a chase starts with the state at
        // NONE and the timer at zero.
        shared->BXSeenTimer = 0.0f;
        shared->seenagainflag = 0;
    }
    if (AudioManager* audio = AudioManager::Instance())
        audio->Loop(CHANNEL::MUSIC, AUDIO::Kelvane30secLoop_V3, SEC_MUSIC_FADE_IN);
    DisplayCenterImage("PlayAgain");
    engine::SetActive(playAgainButton, true);
}

// ------------------------------------------------------------------------------ Voice lines

void FindTheBallController::StartHelloVoiceLine() {
    StartRoutine(kHelloRoutine, HelloVoiceLine());
}

engine::Routine FindTheBallController::HelloVoiceLine() {
    co_await engine::Seconds{SEC_BEFORE_HELLO};
    PlayClip(CHANNEL::VO, AUDIO::Ch3_Final_DxVox_BX_Hello);
}

void FindTheBallController::StartSadVoiceLine() {
    StartRoutine(kSadRoutine, SadVoiceLine());
}

engine::Routine FindTheBallController::SadVoiceLine() {
    // After the losing tune, so the two never talk over each other.
    AudioManager* audio = AudioManager::Instance();
    // The manager is fetched again after each suspended frame, as it may have gone meanwhile; a
    // null one ends the loop.
    while (audio && audio->IsChannelPlaying(CHANNEL::SFX)) {
        co_await engine::NextFrame{};
        audio = AudioManager::Instance();
    }
    PlayClip(CHANNEL::VO, AUDIO::Ch3_Final_DxVox_BX_Sad);
}

}  // namespace kelvan
