#include "games/FindTheBallScene.h"

#include <functional>
#include <vector>

#include "app/BallGamesDebug.h"
#include "app/Loader.h"
#include "app/SceneKit.h"
#include "app/ToyStatusIcons.h"
#include "engine/Engine.h"
#include "engine/WeakObject.h"
#include "engine/ui/Button.h"
#include "games/BallGameSceneParts.h"
#include "games/FindTheBallController.h"
#include "games/FindTheBallLogic.h"

namespace kelvan {

namespace {

namespace Parts = BallGameSceneParts;
using Handle = engine::Weak<FindTheBallController>;

// The circular arrow at the play-again picture's left end.
constexpr float kPlayAgainIconWidth = 90;

// Calls the controller while it lives; a handler must never reach a controller that went first.
template <typename F>
std::function<void()> Call(Handle controller, F handler) {
    return [controller, handler] {
        if (FindTheBallController* game = controller.get()) handler(*game);
    };
}

// In the order of the controller's centre-image numbers.
std::vector<Parts::CenterImage> CenterImages() {
    return {{"ShowPressTheBall", "BallGames_ShowPressTheBall"},
            {"PlaceBall", "BallGames_PlaceBall"},
            {"Search", "BallGames_Search"},
            {"Found", "BallGames_Found"},
            {"NotFound", "BallGames_NotFound"},
            {"PlayAgain", "BallGames_PlayAgain"},
            {"ShowPressTheBall2", "BallGames_ShowPressTheBall2"},
            {"PlaceBall2", "BallGames_PlaceBall2"}};
}

}  // namespace

void BuildFindTheBallScene(engine::Engine& engine) {
    // First, so the state keeper exists before anything else of the scene wakes.
    engine.CreateObject("Loader").AddComponent<Loader>();
    auto& logic = engine.CreateObject("FindTheBallLogic").AddComponent<FindTheBallLogic>();
    auto& controller =
        engine.CreateObject("FindTheBallController").AddComponent<FindTheBallController>();
    controller.balllogic = engine::WeakRef(&logic);
    const Handle handle(&controller, controller.lifeToken());

    auto& canvas = SceneKit::Canvas(engine, "FindTheBallCanvas");
    Parts::BuildPlayfield(canvas, controller, CenterImages());

    auto& start = Parts::LabelledButton(
        canvas, "OnStartButtonPressed", "BallGames_StartButton", "BALLGAMES_START",
        Parts::BUTTON_POSITION,
        Call(handle, [](FindTheBallController& c) { c.OnStartButtonPressed(); }));
    start.SetActive(false);
    controller.startButton = start.weak();
    auto& again = Parts::LabelledButton(
        canvas, "OnPlayAgainButtonClicked", "BallGames_PlayAgainButton", "BALLGAMES_PLAY_AGAIN",
        Parts::BUTTON_POSITION,
        Call(handle, [](FindTheBallController& c) { c.OnPlayAgainButtonClicked(); }),
        kPlayAgainIconWidth);
    again.SetActive(false);
    controller.playAgainButton = again.weak();

    if (BallGamesDebug::IsOn(engine)) Parts::BuildDebugPanel(canvas, handle);

    // Across from the way back: the toy's battery and whether it still hears.
    ToyStatusIcons(canvas, "game", Parts::TOY_STATUS_POSITION);
    auto& instructions = Parts::BuildInstructions(
        canvas, "FTB_INSTRUCTIONS_HEAD", "FTB_INSTRUCTIONS_TEXT",
        "BallGames_InstructionsPicture_FindTheBall",
        Call(handle, [](FindTheBallController& c) { c.OnCloseInstructionsButtonClicked(); }));
    instructions.SetActive(false);
    controller.instructionsPopup = instructions.weak();
    // Over the popup's shade: the way back is open in every phase.
    SceneKit::AddTooltip(
        SceneKit::Button(canvas, "OnBackButtonClicked", Parts::Sprite("BallGames_BackButton"),
                         {-640, 470}, {140, 120},
                         Call(handle, [](FindTheBallController& c) { c.OnBackButtonClicked(); }))
            .gameObject(),
        "TOOLTIP_BACK");
}

}  // namespace kelvan
