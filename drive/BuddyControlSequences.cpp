// The expression half of the drive scene: starting a full or audio-only expression, its end by
// the toy's report or by timeout, the locking of the buttons and the voice line afterwards.

#include <algorithm>
#include <string>

#include "app/Constants.h"
#include "app/GameManager.h"
#include "audio/PlayClip.h"
#include "core/analytics/AnalyticManager.h"
#include "drive/BuddyControlController.h"
#include "drive/SequenceRow.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/WeakObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "protocol/RandomBuckets.h"
#include "protocol/SequenceTimes.h"

namespace kelvan {

namespace {

constexpr const char* kTimeoutRoutine = "SequenceEndTimeout";
constexpr const char* kStopQueueRoutine = "EnqueueCenterNoseAndStopDrivingCommands";
constexpr const char* kSendRoutine = "SendSequence";
constexpr const char* kLockRoutine = "SetUIEnabledStatus";
constexpr float kSequenceGap = 0.1f;

using RandomBuckets::Emotion;

bool Contains(Emotion emotion, std::uint8_t id) {
    const auto list = RandomBuckets::BucketOf(emotion).sequences;
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

const std::vector<std::string> BuddyControlController::emotionsGroups{
    "Happy",  "Sad",   "Annoyed", "Frustrated", "Surprised", "Excited",
    "Scared", "Laugh", "Dance",   "Celebrate",  "Dizzy",     "Alarmed"};

const std::vector<std::string> BuddyControlController::impressions{
    "Orbie",  "Zapper", "Yeti",      "Hatch",   "Glowblade", "Freighter",
    "Puffin", "Astro",  "Truncheon", "Twinpod", "Swiftfin"};

// ------------------------------------------------------------------------------- The panels

void BuddyControlController::PopulateExpressionsWindow() {
    engine::GameObject* content = expressionsContent.get();
    if (!content) return;
    emotionsButtons.clear();
    for (std::size_t i = 0; i < emotionsGroups.size(); ++i) {
        const std::string& emotion = emotionsGroups[i];
        auto& row =
            BuildSequenceRow(*content, emotion, EMOTIONS_ART_PREFIX + emotion, static_cast<int>(i));
        emotionsButtons.push_back(row.weak());
    }
    content->rectTransform().sizeDelta.y =
        emotionsGroups.size() * kSequenceRowPitch + kSequenceRowTopMargin;
}

void BuddyControlController::PopulateImpressionsWindow() {
    engine::GameObject* content = impressionsContent.get();
    if (!content) return;
    const int count = static_cast<int>(impressions.size());
    const int rows = (count + SEQ_BUTTONS_PER_ROW - 1) / SEQ_BUTTONS_PER_ROW;
    for (int i = 0; i < rows; ++i) {
        // One button a row: a row holds entry i.
        const std::string& entry = impressions[i * SEQ_BUTTONS_PER_ROW];
        BuildSequenceRow(*content, "Row_" + std::to_string(i), IMPRESSIONS_ART_PREFIX + entry, i);
    }
    content->rectTransform().sizeDelta.y = rows * kSequenceRowPitch + kSequenceRowTopMargin;
}

int BuddyControlController::FindEmotion(const std::string& buttonName) const {
    for (std::size_t i = 0; i < emotionsGroups.size(); ++i)
        if (EMOTIONS_ART_PREFIX + emotionsGroups[i] == buttonName) return static_cast<int>(i);
    return -1;
}

// -------------------------------------------------------------------------- Starting one

void BuddyControlController::EventListener(const std::string& name) {
    nameOfButtonClicked = name;
    shared().isSequenceRunning = true;
    PlayClip(CHANNEL::SFX, AUDIO::SFX_AnimationGo);
    timesToPlaySequence = 1;
    didJoystickCancelVO = false;
    if (JoystickTouchedNow())
        PlayAudio();
    else
        PlaySequence();
}

void BuddyControlController::PlaySequence() {
    SharedState& state = shared();
    if (BLEManager* link = ExistingLink(engine())) link->StopSequenceQueuePlayback();
    StopRoutine(kStopQueueRoutine);

    const int emotion = FindEmotion(nameOfButtonClicked);
    if (emotion >= 0) {
        const auto bucket = RandomBuckets::BucketOf(static_cast<Emotion>(emotion));
        const std::size_t index =
            RandomBuckets::DrawIndex(bucket.sequences, engine().random().generator());
        state.sequenceRunning = bucket.sequences[index];
        if (static_cast<Emotion>(emotion) == Emotion::Laugh) timesToPlaySequence = 2;
    } else {
        engine::Debug::Log("ERROR: BuddyControlController could not find response to button " +
                           nameOfButtonClicked);
        state.isSequenceRunning = false;
    }

    if (state.isSequenceRunning) {
        state.isAudioOnlyPlaying = false;
        StopRoutine(kTimeoutRoutine);
        SetUIEnabledStatus(false, 0);
        StartSequenceTimeout(SequenceTimes::GetTotalDuration(state.sequenceRunning) +
                             SEC_TIMEOUT_MARGIN_AFTER_SEQUENCE_SHOULD_END);
        state.sequenceTypeRunning = SequenceType::HIGH_LEVEL;
        StartRoutine(kSendRoutine, SendSequenceAfter(kSequenceGap));
    }

    if (auto* analytics = Corvax::Core::Analytics::AnalyticManager::instance())
        analytics->ExpressionPlayed(nameOfButtonClicked);
}

engine::Routine BuddyControlController::SendSequenceAfter(float seconds) {
    co_await engine::Seconds{seconds};
    if (BLEManager* link = ExistingLink(engine()))
        link->PlaySequence(static_cast<std::uint8_t>(SequenceType::HIGH_LEVEL),
                           shared().sequenceRunning);
}

void BuddyControlController::PlayAudio() {
    SharedState& state = shared();
    const int emotion = FindEmotion(nameOfButtonClicked);
    if (emotion < 0) {
        engine::Debug::Log("ERROR: BuddyControlController could not find response to button " +
                           nameOfButtonClicked);
        state.isSequenceRunning = false;
        return;
    }
    const auto bucket = RandomBuckets::BucketOf(static_cast<Emotion>(emotion));
    const std::size_t index =
        RandomBuckets::DrawIndex(bucket.audioPlaylists, engine().random().generator());
    state.sequenceRunning = bucket.sequences[std::min(index, bucket.sequences.size() - 1)];
    state.audioSequenceEquivalent = bucket.audioPlaylists[index];
    if (static_cast<Emotion>(emotion) == Emotion::Laugh) timesToPlaySequence = 2;

    StopRoutine(kTimeoutRoutine);
    SetUIEnabledStatus(false, 0);
    state.isAudioOnlyPlaying = true;
    StartSequenceTimeout(SequenceTimes::GetAudioDuration(state.sequenceRunning) +
                         SEC_TIMEOUT_MARGIN_AFTER_AUDIO_SHOULD_END);
    state.sequenceTypeRunning = SequenceType::AUDIO_CH1;
    if (BLEManager* link = ExistingLink(engine()))
        link->StartAudioPlaylist(state.audioSequenceEquivalent);
}

// ---------------------------------------------------------------------------- Ending one

void BuddyControlController::OnSequenceEnded(SequenceType type, std::uint16_t id) {
    SharedState& state = shared();
    if (type != SequenceType::HIGH_LEVEL || id != state.sequenceRunning) return;
    --timesToPlaySequence;
    if (timesToPlaySequence > 0) {
        StopRoutine(kTimeoutRoutine);
        StartSequenceTimeout(SequenceTimes::GetTotalDuration(state.sequenceRunning) +
                             SEC_TIMEOUT_MARGIN_AFTER_SEQUENCE_SHOULD_END);
        if (BLEManager* link = ExistingLink(engine()))
            link->PlaySequence(static_cast<std::uint8_t>(SequenceType::HIGH_LEVEL),
                               state.sequenceRunning);
        return;
    }
    state.isSequenceRunning = false;
    state.isAudioOnlyPlaying = false;
    StopRoutine(kTimeoutRoutine);
    SetUIEnabledStatus(true, SEC_DELAY_AFTER_SEQ_TO_ENABLE_UI);
    PlayPostSequenceVO();
}

void BuddyControlController::StartSequenceTimeout(float maxDuration) {
    StartRoutine(kTimeoutRoutine, SequenceEndTimeout(maxDuration));
}

engine::Routine BuddyControlController::SequenceEndTimeout(float maxDuration) {
    co_await engine::Seconds{maxDuration};
    SharedState& state = shared();
    --timesToPlaySequence;
    if (timesToPlaySequence <= 0) {
        state.isSequenceRunning = false;
        PlayPostSequenceVO();
        state.isAudioOnlyPlaying = false;
        SetUIEnabledStatus(true, SEC_DELAY_AFTER_SEQ_TO_ENABLE_UI);
        co_return;
    }
    BLEManager* link = ExistingLink(engine());
    if (state.sequenceTypeRunning == SequenceType::HIGH_LEVEL) {
        StartSequenceTimeout(SequenceTimes::GetTotalDuration(state.sequenceRunning) +
                             SEC_TIMEOUT_MARGIN_AFTER_SEQUENCE_SHOULD_END);
        if (link)
            link->PlaySequence(static_cast<std::uint8_t>(SequenceType::HIGH_LEVEL),
                               state.sequenceRunning);
    } else {
        StartSequenceTimeout(SequenceTimes::GetAudioDuration(state.sequenceRunning) +
                             SEC_TIMEOUT_MARGIN_AFTER_AUDIO_SHOULD_END);
        if (link) link->StartAudioPlaylist(state.audioSequenceEquivalent);
    }
}

// -------------------------------------------------------------------------------- Locking

void BuddyControlController::SetUIEnabledStatus(bool isEnabled, float delay) {
    const SharedState& state = shared();
    // An audio-only expression keeps the buttons locked until its own timeout ends it.
    if (isEnabled && state.sequenceTypeRunning == SequenceType::AUDIO_CH1 &&
        timesToPlaySequence != 0)
        return;
    StopRoutine(kTimeoutRoutine);
    // A newer lock or unlock replaces one still waiting, so a late unlock cannot free the
    // buttons during the next expression.
    StopRoutine(kLockRoutine);
    if (delay <= 0) {
        ApplyUIEnabledStatus(isEnabled);
        return;
    }
    StartRoutine(kLockRoutine, ApplyUIEnabledStatus(isEnabled, delay));
}

engine::Routine BuddyControlController::ApplyUIEnabledStatus(bool isEnabled, float delay) {
    co_await engine::Seconds{delay};
    ApplyUIEnabledStatus(isEnabled);
}

void BuddyControlController::ApplyUIEnabledStatus(bool isEnabled) {
    for (const auto& rowRef : emotionsButtons) {
        engine::GameObject* row = rowRef.get();
        if (!row || row->childCount() == 0) continue;
        engine::GameObject* buttonObject = row->GetChild(0);
        if (buttonObject->name() != nameOfButtonClicked) {
            if (auto* button = buttonObject->GetComponent<engine::Button>())
                button->SetInteractable(isEnabled);
        } else if (isEnabled) {
            if (auto* image = buttonObject->GetComponent<engine::Image>())
                image->color = engine::Color::White();
        }
    }
    SetHandSelectorInteractable(isEnabled);
    engine::SetActive(actingBadge, !isEnabled);
}

// ---------------------------------------------------------------------------- Voice lines

void BuddyControlController::PlayPostSequenceVO() {
    if (didJoystickCancelVO) return;
    const std::uint8_t id = shared().sequenceRunning;
    GameManager* game = GameManager::Instance();
    if (Contains(Emotion::Happy, id)) {
        PlayClip(CHANNEL::VO, AUDIO::Ch3_Final_DxVox_BX_Happy);
    } else if (Contains(Emotion::Celebrate, id)) {
        if (!game) return;
        game->IncrementTimesCelebratePlayed();
        if (game->GetTimesCelebratePlayed() == 0)
            PlayClip(CHANNEL::VO, AUDIO::Ch3_Final_DxVox_BX_Happy);
    } else if (Contains(Emotion::Laugh, id)) {
        if (!game) return;
        game->IncrementTimesLaughPlayed();
        if (game->GetTimesLaughPlayed() == 0)
            PlayClip(CHANNEL::VO, AUDIO::Ch3_Final_DxVox_BX_Happy);
    } else if (Contains(Emotion::Dizzy, id)) {
        PlayClip(CHANNEL::VO, AUDIO::Ch3_Final_DxVox_BX_No_thank_you_no_thank_you);
    } else if (Contains(Emotion::Alarmed, id)) {
        PlayClip(CHANNEL::VO, AUDIO::Ch3_Final_DxVox_BX_What_what_what_what_is_that);
    } else if (Contains(Emotion::Sad, id)) {
        PlayClip(CHANNEL::VO, AUDIO::Ch3_Final_DxVox_BX_Sad);
    }
}

}  // namespace kelvan
