#include "menus/PlayMenuScene.h"

#include <functional>
#include <string>
#include <string_view>

#include "app/Loader.h"
#include "app/SceneKit.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/AnimateMenuController.h"
#include "menus/MenuPanelRow.h"
#include "menus/PlayMenuSceneController.h"

namespace kelvan {

namespace {

using engine::Vector2;

// The same panel sizes as the main menu's, so the two menus feel alike.
constexpr Vector2 kPanelSize{760, 700};
constexpr float kPanelSpacing = 820;
constexpr Vector2 kRowPosition{0, -60};
constexpr float kRowHeight = 760;
constexpr const char* kPanelBackground = "Sprites/MainMenu/PanelBackground";

using Handle = engine::Weak<PlayMenuSceneController>;

// One game panel, in the order of the game numbers.
struct PanelLayout {
    std::string_view name;
    std::string_view button;
    std::string_view labelKey;
};

constexpr PanelLayout kPanels[PlayMenuSceneController::GAME_COUNT] = {
    {"HotAndColdPanel", "PlayMenu_HotAndColdBTN", "PLAY_HOT_AND_COLD"},
    {"ImpressionsPanel", "PlayMenu_ImpressionsBTN", "PLAY_IMPRESSIONS"},
    {"FindTheBallPanel", "PlayMenu_FindTheBallBTN", "PLAY_FIND_THE_BALL"},
};

std::string Sprite(std::string_view name) {
    return "Sprites/PlayMenu/" + std::string(name);
}

// Calls the controller while it lives; a handler must never reach a controller that went first.
template <typename F>
std::function<void()> Call(Handle controller, F handler) {
    return [controller, handler] {
        if (PlayMenuSceneController* menu = controller.get()) handler(*menu);
    };
}

void BuildPanel(engine::GameObject& row, const PanelLayout& layout, int game, Handle controller) {
    auto& panel = row.engine().CreateObject(std::string(layout.name), &row);
    panel.rectTransform().sizeDelta = kPanelSize;
    SceneKit::Image(panel, "Background", kPanelBackground, {0, 0}, kPanelSize);
    SceneKit::Button(
        panel, std::string(layout.button), Sprite(layout.button), {0, 60}, {600, 460},
        Call(controller, [game](PlayMenuSceneController& menu) { menu.OnButtonClicked(game); }));
    auto& plate =
        SceneKit::Image(panel, "LabelPlate", "Sprites/MainMenu/LabelPlate", {0, -250}, {600, 110});
    plate.raycastTarget = false;
    SceneKit::Label(panel, "Label", std::string(layout.labelKey), {0, -250}, {560, 100}, 56)
        .raycastTarget = false;
}

AnimateMenuController& BuildPanelRow(engine::GameObject& canvas, Handle controller) {
    const MenuPanelRow row = BuildMenuPanelRow(canvas, kRowPosition, kRowHeight, kPanelSpacing);
    for (int game = 0; game < PlayMenuSceneController::GAME_COUNT; ++game)
        BuildPanel(row.content, kPanels[game], game, controller);
    return row.animate;
}

}  // namespace

void BuildPlayMenuScene(engine::Engine& engine) {
    // First, so the state keeper exists before anything else of the scene wakes.
    engine.CreateObject("Loader").AddComponent<Loader>();
    auto& controller =
        engine.CreateObject("PlayMenuSceneController").AddComponent<PlayMenuSceneController>();
    const Handle handle(&controller, controller.lifeToken());

    auto& canvas = SceneKit::Canvas(engine, "PlayMenuCanvas");
    SceneKit::Panel(canvas, "Background", "Sprites/MainMenu/MainMenuBackground");
    controller.SetAnimateMenuController(&BuildPanelRow(canvas, handle));

    SceneKit::Label(canvas, "Title", "MENU_PLAY", {0, 450}, {1000, 120}, 80).raycastTarget = false;
    SceneKit::AddTooltip(
        SceneKit::Button(
            canvas, "OnBackButtonClicked", Sprite("PlayMenu_BackButton"), {-860, 470}, {140, 120},
            Call(handle, [](PlayMenuSceneController& menu) { menu.OnBackButtonClicked(); }))
            .gameObject(),
        "TOOLTIP_BACK");
}

}  // namespace kelvan
