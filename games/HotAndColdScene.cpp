#include "games/HotAndColdScene.h"

#include <functional>
#include <vector>

#include "app/BallGamesDebug.h"
#include "app/Loader.h"
#include "app/SceneKit.h"
#include "app/ToyStatusIcons.h"
#include "engine/Engine.h"
#include "engine/WeakObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LightningPath.h"
#include "engine/ui/Text.h"
#include "games/BallGameSceneParts.h"
#include "games/HotAndColdController.h"
#include "games/HotAndColdLogic.h"

namespace kelvan {

namespace {

namespace Parts = BallGameSceneParts;
using engine::Vector2;
using Handle = engine::Weak<HotAndColdController>;

// The centre screen is drawn a little smaller than Find the Ball's, so that the answer buttons
// fit between it and the light columns, below the wires, on the 1920x1080 layout (and so on
// every screen shape, which only adds room).
constexpr float kScreenScale = 0.88f;
constexpr Vector2 kScreenPosition{0, 45};
constexpr Vector2 kFrameSize{1040 * kScreenScale, 680 * kScreenScale};
constexpr Vector2 kCenterImageSize{Parts::CENTER_IMAGE_SIZE.x * kScreenScale,
                                   Parts::CENTER_IMAGE_SIZE.y* kScreenScale};
constexpr Vector2 kAnswerButtonPosition{580, -360};
constexpr Vector2 kAnswerButtonSize{200, 200};
// Under the button, inside the screen's bottom edge.
constexpr Vector2 kAnswerLabelPosition{0, -130};
constexpr Vector2 kAnswerLabelSize{240, 56};
constexpr float kAnswerLabelFontSize = 48;
// Where Find the Ball has it: between the left column's top and the clock.
constexpr Vector2 kBackButtonPosition{-640, 470};

template <typename F>
std::function<void()> Call(Handle controller, F handler) {
    return [controller, handler] {
        if (HotAndColdController* game = controller.get()) handler(*game);
    };
}

// In the order of the controller's centre-image numbers.
std::vector<Parts::CenterImage> CenterImages() {
    return {{"ShowPressTheBall", Parts::Sprite("BallGames_ShowPressTheBall")},
            {"PlaceBall", Parts::Sprite("BallGames_PlaceBall")},
            {"Search", Parts::Sprite("BallGames_Search")},
            {"Where", Parts::Sprite("HotAndCold_Where")},
            {"Cold", Parts::Sprite("HotAndCold_Cold")},
            {"Hot", Parts::Sprite("HotAndCold_Hot")},
            {"Found", Parts::Sprite("BallGames_Found")},
            {"NotFound", Parts::Sprite("BallGames_NotFound")},
            {"PlayAgain", Parts::Sprite("BallGames_PlayAgain")},
            {"ShowPressTheBall2", Parts::Sprite("BallGames_ShowPressTheBall2")},
            {"PlaceBall2", Parts::Sprite("BallGames_PlaceBall2")}};
}

void SetRect(engine::GameObject* object, Vector2 position, Vector2 size) {
    if (!object) return;
    object->rectTransform().anchoredPosition = position;
    object->rectTransform().sizeDelta = size;
}

// The smaller centre screen, and the ten bars centred in their columns.
void FitPlayfield(engine::GameObject& canvas, HotAndColdController& controller) {
    SetRect(canvas.Find("CenterFrame"), kScreenPosition, kFrameSize);
    engine::GameObject* images = canvas.Find("centerImages");
    SetRect(images, kScreenPosition, kCenterImageSize);
    const std::vector<Parts::CenterImage> pictures = CenterImages();
    for (std::size_t i = 0; i < controller.centerImages.size() && i < pictures.size(); ++i) {
        engine::GameObject* image = controller.centerImages[i].get();
        SetRect(image, {0, 0}, kCenterImageSize);
        // Each picture by its full resource name, however the playfield spelled it.
        if (auto* picture = image ? image->GetComponent<engine::Image>() : nullptr)
            picture->sprite = pictures[i].sprite;
    }
    // The ten bars stand centred in their column.
    const float firstBar = -HotAndColdController::LIGHT_BAR_STEP * 4.5f;
    for (const auto& bars : {controller.leftLightBarsParent, controller.rightLightBarsParent})
        if (engine::GameObject* parent = bars.get())
            parent->rectTransform().anchoredPosition = {0, firstBar};
}

// The result flashes both wires and an answer only its own, so the playfield's bolts are split
// into a hot (left) and a cold (right) group inside the result's group.
void SplitWireEffects(HotAndColdController& controller) {
    engine::GameObject* effects = controller.electricityEffects.get();
    if (!effects) return;
    engine::Engine& engine = effects->engine();
    auto& hot = engine.CreateObject("hotWireElectricityEffects", effects);
    auto& cold = engine.CreateObject("coldWireElectricityEffects", effects);
    std::vector<engine::GameObject*> bolts;
    for (std::size_t i = 0; i < effects->childCount(); ++i)
        if (effects->GetChild(i)->GetComponent<engine::LightningPath>())
            bolts.push_back(effects->GetChild(i));
    for (engine::GameObject* bolt : bolts) {
        const auto& points = bolt->GetComponent<engine::LightningPath>()->points;
        const bool left = !points.empty() && points.front().x < 0;
        bolt->SetParent(left ? &hot : &cold);
    }
    for (engine::GameObject* group : {&hot, &cold}) {
        group->rectTransform().Stretch();
        group->SetActive(false);
    }
    controller.hotWireElectricityEffects = hot.weak();
    controller.coldWireElectricityEffects = cold.weak();
}

void BuildAnswerButtons(engine::GameObject& canvas, HotAndColdController& controller,
                        Handle handle) {
    struct Answer {
        const char* name;
        const char* sprite;
        const char* label;
        float side;
        void (HotAndColdController::*call)();
    };
    const Answer answers[] = {
        {"OnHotButtonClicked", "HotAndCold_HotButton", "HOT_AND_COLD_HOT", -1,
         &HotAndColdController::OnHotButtonClicked},
        {"OnColdButtonClicked", "HotAndCold_ColdButton", "HOT_AND_COLD_COLD", 1,
         &HotAndColdController::OnColdButtonClicked},
    };
    for (const Answer& answer : answers) {
        const auto call = answer.call;
        auto& button = SceneKit::Button(
            canvas, answer.name, Parts::Sprite(answer.sprite),
            {answer.side * kAnswerButtonPosition.x, kAnswerButtonPosition.y}, kAnswerButtonSize,
            Call(handle, [call](HotAndColdController& c) { (c.*call)(); }));
        auto& label = SceneKit::Label(button.gameObject(), "Label", answer.label,
                                      kAnswerLabelPosition, kAnswerLabelSize, kAnswerLabelFontSize);
        label.enableAutoSizing = true;
        label.fontSizeMax = kAnswerLabelFontSize;
        (answer.side < 0 ? controller.hotButton : controller.coldButton) = engine::WeakRef(&button);
    }
}

}  // namespace

void BuildHotAndColdScene(engine::Engine& engine) {
    // First, so the state keeper exists before anything else of the scene wakes.
    engine.CreateObject("Loader").AddComponent<Loader>();
    // The scene's ball logic, which holds the game's shared flags; no Find the Ball logic here.
    auto& logic = engine.CreateObject("HotAndColdLogic").AddComponent<HotAndColdLogic>();
    auto& controller =
        engine.CreateObject("HotAndColdController").AddComponent<HotAndColdController>();
    controller.hotandcoldlogic = engine::WeakRef(&logic);
    const Handle handle(&controller, controller.lifeToken());

    auto& canvas = SceneKit::Canvas(engine, "HotAndColdCanvas");
    Parts::BuildPlayfield(canvas, controller, CenterImages());
    FitPlayfield(canvas, controller);
    SplitWireEffects(controller);
    BuildAnswerButtons(canvas, controller, handle);

    auto& start = Parts::LabelledButton(
        canvas, "OnStartButtonPressed", "BallGames_StartButton", "BALLGAMES_START",
        Parts::BUTTON_POSITION,
        Call(handle, [](HotAndColdController& c) { c.OnStartButtonPressed(); }));
    start.SetActive(false);
    controller.startButton = start.weak();
    auto& again = Parts::LabelledButton(
        canvas, "OnPlayAgainButtonClicked", "BallGames_PlayAgainButton", "BALLGAMES_PLAY_AGAIN",
        Parts::BUTTON_POSITION,
        Call(handle, [](HotAndColdController& c) { c.OnPlayAgainButtonClicked(); }));
    again.SetActive(false);
    controller.playAgainButton = again.weak();

    if (BallGamesDebug::IsOn(engine))
        Parts::BuildDebugPanel(canvas, engine::Weak<FindTheBallController>(&controller, handle));

    // Across from the way back: the toy's battery and whether it still hears.
    ToyStatusIcons(canvas, "game", Parts::TOY_STATUS_POSITION);
    auto& instructions = Parts::BuildInstructions(
        canvas, "HOT_AND_COLD_TITLE", "HOT_AND_COLD_INSTRUCTIONS",
        "BallGames_InstructionsPicture_HotAndCold",
        Call(handle, [](HotAndColdController& c) { c.OnCloseInstructionsButtonClicked(); }));
    instructions.SetActive(false);
    controller.instructionsPopup = instructions.weak();
    // Over the popup's shade: the way back is open in every phase.
    SceneKit::AddTooltip(
        SceneKit::Button(canvas, "OnBackButtonClicked", Parts::Sprite("BallGames_BackButton"),
                         kBackButtonPosition, {140, 120},
                         Call(handle, [](HotAndColdController& c) { c.OnBackButtonClicked(); }))
            .gameObject(),
        "TOOLTIP_BACK");
}

}  // namespace kelvan
