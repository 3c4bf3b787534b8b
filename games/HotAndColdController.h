#pragma once

// HotAndColdController, the Hot and Cold scene. Index:
//  - creation, scene start, the per-frame step, start and the results (HotAndColdController.cpp)
//  - the answers, the prompt and the button pulse (HotAndColdControllerAnswers.cpp)
//  - the light bars and the answer wires (HotAndColdControllerLights.cpp)
//  - the debug window's text (HotAndColdControllerDebugText.cpp)

#include <string>

#include "engine/Math.h"
#include "engine/Weak.h"
#include "games/FindTheBallController.h"
#include "games/HotAndColdControllerLights.h"
#include "games/HotAndColdControllerPulse.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace kelvan {

class HotAndColdLogic;

// Runs the Hot and Cold screens on top of Find the Ball's: the hot and cold answer buttons that
// pulse while the player decides, the prompt asking where the ball is, light bars coloured by
// the last answer and a wire flash per answer. It drives the Hot and Cold logic, the scene's
// ball logic, and has no Find the Ball logic.
class HotAndColdController : public FindTheBallController {
  public:
    // The centre images by index.
    enum class CENTER_IMAGE : int {
        SHOW_PRESS_THE_BALL = 0,
        PLACE_BALL = 1,
        SEARCH = 2,
        WHERE = 3,
        COLD = 4,
        HOT = 5,
        FOUND = 6,
        NOT_FOUND = 7,
        PLAY_AGAIN = 8,
        SHOW_PRESS_THE_BALL2 = 9,
        PLACE_BALL2 = 10,
    };

    static constexpr float LIGHT_BAR_STEP = -39.0f;
    // The name the delayed prompt runs under.
    static constexpr const char* DELAYED_PROMPT_ROUTINE = "DelayThenShowWherePopup";

    // ---- Scene objects given with the scene
    engine::Weak<HotAndColdLogic> hotandcoldlogic;
    engine::Weak<engine::Button> hotButton;
    engine::Weak<engine::Button> coldButton;
    engine::Weak<engine::GameObject> hotWireElectricityEffects;
    engine::Weak<engine::GameObject> coldWireElectricityEffects;

    // ---- Tuning
    float ENLARGED_SIZE = 1.1f;
    float PULSING_PERIOD = 1.0f;
    float SEC_TO_SHOW_SEARCHING_IMAGE = 6.0f;

    // ---- State, readable for tests
    PulsingState pulsingState = PulsingState::NotPulsing;
    float pulsingElapsedTime = 0.0f;
    // Answers since the scene opened, over every game of the visit.
    int numHot = 0;
    int numCold = 0;
    LIGHT_COLOR lightColor = LIGHT_COLOR::GREEN;
    // The prompt was raised by the toy picked up or fallen over and is still up.
    bool showwherepopactive = false;

    // ---- Buttons
    void OnHotButtonClicked();
    void OnColdButtonClicked();
    void OnStartButtonPressed() override;

    // Asks the player where the ball is now: the toy stops and waits for an answer.
    void ShowWherePopup();
    void PulseHotAndColdButtons();

    // The debug window's text as it stands now, one "\r\n"-ended line per value.
    std::string DebugText() const;

  protected:
    void Awake() override;
    void CreateCenterImageDictionary() override;
    void Update(float deltaTime) override;
    void InstantiateLightBars() override;
    void BallFound() override;
    void BallNotFound() override;
    engine::Routine LightBarAnimation() override;

    void Start() override;

  private:
    enum class Answer { Hot, Cold };

    void OnAnswer(Answer answer);
    void SetAnswerButtonsInteractable(bool interactable);
    // Asks where the ball is: the green light, the "Where" image, the answer buttons pulsing.
    void PromptWhere();
    // No chase may start, and a running one ends, while the player decides.
    void HoldTheSearchForTheAnswer();
    void StartDelayedPrompt();
    engine::Routine DelayThenShowWherePopup();
    void AdvancePulse(float deltaTime);
    void SetAnswerButtonsScale(float scale);
    void RestartLightBarAnimation();
    // Flashes one answer's wire; the other answer's wire stays dark.
    void FlashAnswerWire(Answer answer, engine::Color glowColor);
    // The result shared by found and not found, before Find the Ball's own result step.
    void EndGame(bool found);
    void RunGame();
    void WriteDebugText();

    engine::Weak<engine::Text> debugText_;
};

}  // namespace kelvan
