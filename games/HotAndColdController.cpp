#include "games/HotAndColdController.h"

#include "app/Constants.h"
#include "audio/PlayClip.h"
#include "core/analytics/AnalyticManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/WeakObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "games/FindTheBallLogic.h"
#include "games/HotAndColdLogic.h"
#include "toylink/BLEManager.h"

namespace kelvan {

namespace {

using GameState = HotAndColdLogic::GameState;

// Shown or not: the text is kept up to date for whenever the developer shows the window.
engine::GameObject* FindWithTag(engine::Engine& engine, std::string_view tag) {
    engine::GameObject* found = nullptr;
    engine.ForEachObject([&](engine::GameObject& object) {
        if (!found && object.CompareTag(tag)) found = &object;
    });
    return found;
}

}  // namespace

void HotAndColdController::Awake() {
    FindTheBallController::Awake();
    NUM_LIGHT_BARS = 10;
    pulsingState = PulsingState::NotPulsing;
    SetAnswerButtonsInteractable(false);
    numHot = 0;
    numCold = 0;
}

void HotAndColdController::Start() {
    FindTheBallController::Start();
    // Find the Ball's logic switches the toy's infrared reports on as it starts; this scene has
    // none, and its game needs them as much.
    if (!balllogic)
        if (BLEManager* link = Link()) link->SetIRStateReporting(1);
    if (engine::GameObject* window = FindWithTag(engine(), FindTheBallLogic::DEBUG_WINDOW_TAG))
        if (auto* label = window->GetComponentInChildren<engine::Text>(true))
            debugText_ = engine::Weak<engine::Text>(label, label->lifeToken());
}

void HotAndColdController::CreateCenterImageDictionary() {
    centerImagesDictionary = {
        {"ShowPressTheBall", 0},
        {"PlaceBall", 1},
        {"Search", 2},
        {"Where", 3},
        {"Cold", 4},
        {"Hot", 5},
        {"Found", 6},
        {"NotFound", 7},
        {"PlayAgain", 8},
        {"ShowPressTheBall2", 9},
        {"PlaceBall2", 10},
    };
}

void HotAndColdController::Update(float deltaTime) {
    GenericBallLogic* shared = SharedLogic();
    if (shared && shared->fallen) {
        shared->fallen = false;
        ShowWherePopup();
    }
    Generic_Update(deltaTime);
    RunGame();
    WriteDebugText();
    AdvancePulse(deltaTime);
}

void HotAndColdController::RunGame() {
    HotAndColdLogic* logic = hotandcoldlogic.get();
    GenericBallLogic* shared = SharedLogic();
    if (!logic || !shared || ToyLost()) return;
    logic->CheckIRState();
    // Play again arms the next game at once, while the game itself begins with the start
    // button: until then the logic, which kept the state the last game ended in, stays still.
    if (!shared->gameon || !isSearchingForBall || shared->BallFoundState != 0) return;
    const bool moving = logic->state != GameState::GameState_Intro &&
                        logic->state != GameState::GameState_WaitStart &&
                        logic->state != GameState::GameState_SeenBall;
    if (!shared->nofindballduringuserinput && logic->SeenBall_CheckWindow() && moving &&
        shared->gameirstate != GameIRState::GameIRState_NONE) {
        logic->state = GameState::GameState_SeenBall;
        logic->BX_ChaseMode_Start();
    }
    logic->HotAndCold_Update();
}

void HotAndColdController::OnStartButtonPressed() {
    if (!IsCenterImageShown("PlaceBall")) return;
    HotAndColdLogic* logic = hotandcoldlogic.get();
    GenericBallLogic* shared = SharedLogic();
    if (!logic || !shared) {
        engine::Debug::LogWarning("Hot and Cold started without its game logic");
        return;
    }
    shared->GenericBallLogic_Reset();
    DisplayCenterImage("Search");
    engine::SetActive(startButton, false);
    logic->HotAndCold_Start();
    secondsToPlay = MAX_SEC_TO_PLAY;
    isSearchingForBall = true;
    shared->gameon = true;
    StartDelayedPrompt();
}

void HotAndColdController::BallFound() {
    EndGame(true);
    FindTheBallController::BallFound();
    lightColor = LIGHT_COLOR::GREEN;
}

void HotAndColdController::BallNotFound() {
    EndGame(false);
    FindTheBallController::BallNotFound();
    lightColor = LIGHT_COLOR::GREEN;
}

void HotAndColdController::EndGame(bool found) {
    if (auto* analytics = Corvax::Core::Analytics::AnalyticManager::instance())
        analytics->HotAndColdResults(numHot, numCold, found);
    showwherepopactive = false;
    SetAnswerButtonsInteractable(false);
    StopRoutine(DELAYED_PROMPT_ROUTINE);
    pulsingState = PulsingState::NotPulsing;
    // Both wires take part in the result's flash, which an answer's flash ending now would cut.
    for (const auto& wire : {hotWireElectricityEffects, coldWireElectricityEffects}) {
        if (engine::GameObject* group = wire.get()) {
            StopRoutine("FlashWires_" + group->name());
            group->SetActive(true);
        }
    }
}

}  // namespace kelvan
