#pragma once

// ImpressionsSceneController, the Impressions game. Index:
//  - entering, the per-frame states, the clock, the buttons and leaving
//    (ImpressionsSceneController.cpp)
//  - the question, option, result and effect routines and the choice of the impression
//    (ImpressionsRoutines.cpp)

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Weak.h"
#include "protocol/BLECodes.h"
#include "toylink/LinkSubscription.h"

namespace engine {
class Engine;
class GameObject;
class Text;
}  // namespace engine

namespace kelvan {

class KelvaneBodyController;
class OptionButtonController;

// Runs the guessing game: the toy acts out an emotion, the player picks it from four icons
// against the clock, and each right answer lengthens the streak with a little less time.
class ImpressionsSceneController : public engine::Component {
  public:
    using SequenceType = BLECodes::SequenceType;

    enum class GameState {
        Idle = 0,
        StartGame = 1,
        WaitForUserSelection = 2,
        WaitForSequenceEnd = 3,
        ShowUserOptions = 4,
        End = 5
    };

    static constexpr int OPTION_COUNT = 4;
    static constexpr const char* SPRITE_FOLDER = "Sprites/Impressions/";
    static constexpr const char* ICON_PREFIX = "Impressions_IconExp_";
    // The emotions with an icon, in the order of the toy's emotion buckets.
    static const std::vector<std::string> emotions;

    // Raised when the options are shown, with the right option's icon name and its index, so a
    // trace can tell a script which button to press; one per engine.
    static engine::Event<const std::string&, int>& OptionsShown(engine::Engine& engine);

    // ---- Scene objects given with the scene
    engine::Weak<engine::GameObject> instructions;
    engine::Weak<engine::GameObject> readyText;
    engine::Weak<KelvaneBodyController> kelvaneBody;
    engine::Weak<engine::GameObject> replay;
    // The icons' names ("Impressions_IconExp_Happy"); the sprites live under SPRITE_FOLDER.
    std::vector<std::string> impressionSprites;
    std::array<engine::Weak<OptionButtonController>, OPTION_COUNT> optionButtons;
    std::array<engine::Weak<engine::GameObject>, OPTION_COUNT> electricityLines;
    engine::Weak<engine::GameObject> clockPanel;
    engine::Weak<engine::Text> timerMinutes;
    engine::Weak<engine::Text> timerSeconds;
    engine::Weak<engine::Text> timerMilliseconds;
    engine::Weak<engine::Text> gameScoreText;
    engine::Weak<engine::Text> highScoreText;
    engine::Weak<engine::Text> debugCorrectOption;

    // ---- State
    GameState state = GameState::Idle;
    GameState nextState = GameState::Idle;
    float countDownTimer = 0.0f;
    std::uint8_t sequenceIndex = 0;
    float sequenceDuration = 1.0f;
    float sequenceTimer = 0.0f;
    int playSequenceTimes = 0;
    int randomImpressionIdx = 0;
    int gameScore = 0;
    int highScore = 0;
    int currentSessionHighScore = 0;
    int numCorrectGuess = 0;
    int numFailedGuess = 0;
    bool correctAnswer = false;
    bool firstCorrectAnswer = true;
    int incorrectAnswers = 0;

    // ---- Controls
    void OnCloseInstructionsButtonClicked();
    // An option 0-3; another index is logged and ignored.
    void OnOptionButtonClicked(int buttonIdx);
    void OnReplayButtonClicked();
    void OnExitButtonClicked();
    // The back button and the system back key.
    void OnBackButtonClicked();

    // Chooses this question's options and the right one, and has the toy act it out.
    void PlayImpression();
    void OnSequenceEnded(SequenceType type, std::uint16_t index);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update(float deltaTime) override;

  private:
    engine::Routine StartGame();
    engine::Routine CycleOptionButtons();
    engine::Routine ShowUserOptions();
    engine::Routine Replay();
    engine::Routine WireFlash(int group);
    engine::Routine Blink(int group);

    void UpdateLabels(float deltaTime);
    void WaitForSequenceEnd(float deltaTime);
    void PlaySequence(std::uint8_t id);
    void RevealAnswer();
    void CorrectAnswer();
    void WrongAnswer();
    void FlashElectricity(int group, engine::Color color);
    void HideElectricity();
    void SetOptionsInteractable(bool interactable);
    void ResetOptions();
    void Leave();

    LinkSubscription<SequenceType, std::uint16_t> sequenceEnded_{&BLEManager::OnSequenceEnded};
};

}  // namespace kelvan
