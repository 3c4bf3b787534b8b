#include "impressions/ImpressionsSceneController.h"

#include <algorithm>
#include <string>

#include "app/Constants.h"
#include "app/GameManager.h"
#include "app/SceneNames.h"
#include "audio/AudioManager.h"
#include "audio/PlayClip.h"
#include "core/analytics/AnalyticManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"
#include "impressions/AnswerClock.h"

namespace kelvan {

namespace {

constexpr const char* kStartGameRoutine = "StartGame";
constexpr const char* kLoadRoutine = "LoadSceneAfterDelay";
constexpr float kLeaveDelay = 0.25f;
// The toy says it wants to play as the game opens.
constexpr std::uint8_t kPlayWithMe = 154;

void SetText(const engine::Weak<engine::Text>& label, const std::string& text) {
    if (engine::Text* shown = label.get()) shown->text = text;
}

}  // namespace

const std::vector<std::string> ImpressionsSceneController::emotions{
    "Happy",  "Sad",   "Annoyed", "Frustrated", "Surprised", "Excited",
    "Scared", "Laugh", "Dance",   "Celebrate",  "Dizzy",     "Alarmed"};

engine::Event<const std::string&, int>& ImpressionsSceneController::OptionsShown(
    engine::Engine& engine) {
    struct Shown {
        engine::Event<const std::string&, int> event;
    };
    return engine.ClassWide<Shown>().event;
}

// -------------------------------------------------------------------------------- Lifecycle

void ImpressionsSceneController::OnEnable() {
    sequenceEnded_.Subscribe(
        ExistingLink(engine()),
        [this](SequenceType type, std::uint16_t index) { OnSequenceEnded(type, index); });
}

void ImpressionsSceneController::OnDisable() {
    sequenceEnded_.Reset();
}

void ImpressionsSceneController::Start() {
    if (engine::GameObject* clock = clockPanel.get()) clock->SetActive(false);
    if (engine::GameObject* popup = instructions.get()) popup->SetActive(true);
    if (GameManager* game = GameManager::Instance()) highScore = game->GetGuessingGameHighScore();
    gameScore = 0;
    currentSessionHighScore = 0;
    numCorrectGuess = 0;
    numFailedGuess = 0;
}

void ImpressionsSceneController::Update(float deltaTime) {
    UpdateLabels(deltaTime);
    if (engine().input().GetBackKeyDown()) OnBackButtonClicked();
    switch (state) {
        case GameState::WaitForSequenceEnd:
            WaitForSequenceEnd(deltaTime);
            break;
        case GameState::ShowUserOptions:
            StartRoutine("ShowUserOptions", ShowUserOptions());
            state = GameState::Idle;
            break;
        default:
            break;
    }
}

void ImpressionsSceneController::UpdateLabels(float deltaTime) {
    SetText(highScoreText, std::to_string(highScore));
    SetText(gameScoreText, std::to_string(gameScore));
    AnswerClock::Labels labels = AnswerClock::Idle();
    if (state == GameState::WaitForUserSelection) {
        countDownTimer = std::max(countDownTimer - deltaTime, 0.0f);
        labels = AnswerClock::Show(countDownTimer);
    }
    SetText(timerMinutes, labels.minutes);
    SetText(timerSeconds, labels.seconds);
    SetText(timerMilliseconds, labels.hundredths);
    if (state == GameState::WaitForUserSelection && countDownTimer == 0.0f) {
        // Out of time: the right option shows and the game ends, without any flash.
        WrongAnswer();
        state = GameState::End;
    }
}

void ImpressionsSceneController::WaitForSequenceEnd(float deltaTime) {
    sequenceTimer -= deltaTime;
    if (sequenceTimer >= 0.0f) return;
    --playSequenceTimes;
    if (playSequenceTimes <= 0) {
        state = nextState;
        return;
    }
    // No end report came: the toy may have missed the first play, so play it once more.
    sequenceTimer = sequenceDuration + 2.0f;
    PlaySequence(sequenceIndex);
}

void ImpressionsSceneController::OnSequenceEnded(SequenceType type, std::uint16_t index) {
    if (state != GameState::WaitForSequenceEnd || type != SequenceType::HIGH_LEVEL) return;
    engine::Debug::Log("SequenceEnded : type = " + std::to_string(static_cast<int>(type)) +
                       " index = " + std::to_string(index));
    state = nextState;
}

void ImpressionsSceneController::PlaySequence(std::uint8_t id) {
    if (BLEManager* link = ExistingLink(engine()))
        link->PlaySequence(static_cast<std::uint8_t>(SequenceType::HIGH_LEVEL), id);
}

// --------------------------------------------------------------------------------- Controls

void ImpressionsSceneController::OnCloseInstructionsButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    if (engine::GameObject* popup = instructions.get()) popup->SetActive(false);
    if (engine::GameObject* clock = clockPanel.get()) clock->SetActive(true);
    StartRoutine(kStartGameRoutine, StartGame());
    PlaySequence(kPlayWithMe);
}

void ImpressionsSceneController::OnOptionButtonClicked(int buttonIdx) {
    if (buttonIdx < 0 || buttonIdx >= OPTION_COUNT) {
        engine::Debug::LogWarning("The Impressions game has no option " +
                                  std::to_string(buttonIdx) + ".");
        return;
    }
    // Only an awaited answer counts; a second press in the same frame finds the game ended.
    if (state != GameState::WaitForUserSelection) return;
    const bool right = buttonIdx == randomImpressionIdx;
    FlashElectricity(buttonIdx,
                     right ? Constants::ELECTRICITY_GREEN_GLOW : Constants::ELECTRICITY_RED_GLOW);
    state = GameState::End;
    if (right)
        CorrectAnswer();
    else
        WrongAnswer();
}

void ImpressionsSceneController::OnReplayButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    StartRoutine(kStartGameRoutine, StartGame());
    if (AudioManager* audio = AudioManager::Instance()) audio->Stop(CHANNEL::MUSIC, 0.25f);
    gameScore = 0;
}

void ImpressionsSceneController::OnExitButtonClicked() {
    Leave();
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    if (GameManager* game = GameManager::Instance())
        StartRoutine(kLoadRoutine, game->LoadSceneAfterDelay(std::string(SceneNames::PlayMenuScene),
                                                             kLeaveDelay));
}

void ImpressionsSceneController::OnBackButtonClicked() {
    Leave();
    PlayClip(CHANNEL::SFX, AUDIO::SFX_Back);
    if (GameManager* game = GameManager::Instance())
        StartRoutine(kLoadRoutine, game->LoadSceneAfterDelay(std::string(SceneNames::PlayMenuScene),
                                                             kLeaveDelay));
}

void ImpressionsSceneController::Leave() {
    // Nothing is reported for a visit without a single answer.
    if (numCorrectGuess <= 0 && numFailedGuess <= 0 && currentSessionHighScore <= 0) return;
    if (auto* analytics = Corvax::Core::Analytics::AnalyticManager::instance())
        analytics->GuessResults(numCorrectGuess, numFailedGuess, currentSessionHighScore);
    numCorrectGuess = 0;
    numFailedGuess = 0;
    currentSessionHighScore = 0;
}

}  // namespace kelvan
