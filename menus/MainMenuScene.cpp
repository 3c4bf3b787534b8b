#include "menus/MainMenuScene.h"

#include <string>
#include <string_view>

#include "app/Loader.h"
#include "app/PopupLayout.h"
#include "app/SceneKit.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/AnimateMenuController.h"
#include "menus/MainMenuController.h"
#include "menus/MenuPanelController.h"
#include "menus/MenuPanelRow.h"

namespace kelvan {

namespace {

using engine::Vector2;

// Panels are narrower than the screen and closer together than its width, so that the
// neighbours of the centred panel show at the sides.
constexpr Vector2 kPanelSize{760, 700};
constexpr float kPanelSpacing = 820;
// The row spans the screen's width whatever its shape, so panels come and go at its edges.
constexpr Vector2 kRowPosition{0, -40};
constexpr float kRowHeight = 760;
constexpr const char* kPanelBackground = "Sprites/MainMenu/PanelBackground";
constexpr const char* kPanelBackgroundOff = "Sprites/MainMenu/PanelBackground_Off";
constexpr engine::Color kPopupShade{0, 0, 0, 0.6f};
constexpr Vector2 kPopupWindowSize{1300, 800};
// The reason badge over the top of an off panel, its label right of its sign.
constexpr Vector2 kBadgePosition{0, 300};
constexpr Vector2 kBadgeSize{460, 100};
constexpr Vector2 kBadgeLabelPosition{40, 0};
constexpr Vector2 kBadgeLabelSize{320, 80};
constexpr const char* kBadgeNotConnected = "Sprites/MainMenu/Badge_NotConnected";
constexpr const char* kBadgeCharging = "Sprites/MainMenu/Badge_Charging";

using Handle = engine::Weak<MainMenuController>;

// Corners of the screen, and how far from them (to the object's centre) the corner objects sit
// on a 16:9 screen.
constexpr Vector2 kTopLeft{0, 1};
constexpr Vector2 kTopRight{1, 1};
constexpr Vector2 kTopMiddle{0.5f, 1};
constexpr Vector2 kBottomRight{1, 0};
constexpr Vector2 kConnectionIconInset{100, -70};
constexpr Vector2 kTutorialInset{-120, -80};
constexpr Vector2 kHiddenInset{0, -50};
constexpr Vector2 kVersionInset{-140, 40};

void PinToCorner(engine::GameObject& object, Vector2 corner, Vector2 inset) {
    object.rectTransform().anchorMin = object.rectTransform().anchorMax = corner;
    object.rectTransform().anchoredPosition = inset;
}

// One panel of the row, in the order of the panel indices the menu stores.
struct PanelLayout {
    std::string_view name;
    std::string_view sprite;
    std::string_view labelKey;
    // Off while no toy is connected; else always on.
    bool needsToy;
    bool disablePanelIfDocked;
};

constexpr PanelLayout kPanels[] = {
    {"BuddyControlPanel", MainMenuController::BUDDY_CONTROL_SPRITE, "MENU_DRIVE", true, true},
    {"SettingsPanel", MainMenuController::SETTINGS_SPRITE, "MENU_SETTINGS", false, false},
    {"LearnAboutToyPanel", MainMenuController::LEARN_ABOUT_TOY_SPRITE, "MENU_LEARN_ABOUT_TOY",
     false, false},
    {"UnderTheHoodPanel", MainMenuController::UNDER_THE_HOOD_SPRITE, "MENU_UNDER_THE_HOOD", true,
     false},
    {"PlayPanel", MainMenuController::PLAY_SPRITE, "MENU_PLAY", true, true},
};

// Calls the controller while it lives; buttons and controller end with the scene together, but
// a handler must never reach a controller that went first.
template <typename F>
std::function<void()> Call(Handle controller, F handler) {
    return [controller, handler] {
        if (MainMenuController* menu = controller.get()) handler(*menu);
    };
}

// A badge across the top of a panel with a sign and a short reason, hidden.
engine::GameObject& ReasonBadge(engine::GameObject& panel, std::string name, std::string sprite,
                                std::string key) {
    auto& badge =
        SceneKit::Image(panel, std::move(name), std::move(sprite), kBadgePosition, kBadgeSize);
    badge.raycastTarget = false;
    auto& label = SceneKit::Label(badge.gameObject(), "Label", std::move(key), kBadgeLabelPosition,
                                  kBadgeLabelSize, 40);
    label.enableAutoSizing = true;
    label.fontSizeMax = 40;
    badge.gameObject().SetActive(false);
    return badge.gameObject();
}

void BuildPanel(engine::GameObject& row, const PanelLayout& layout, Handle controller) {
    engine::Engine& engine = row.engine();
    auto& panel = engine.CreateObject(std::string(layout.name), &row);
    panel.rectTransform().sizeDelta = kPanelSize;

    const std::string onSprite(layout.sprite);
    const std::string offSprite = onSprite + std::string(MainMenuController::OFF_SUFFIX);
    // A panel that needs the toy is laid out off; its controller decides in the first frame.
    auto& background = SceneKit::Image(panel, "Background",
                                       layout.needsToy ? kPanelBackgroundOff : kPanelBackground,
                                       {0, 0}, kPanelSize);
    auto& button = SceneKit::Button(panel, onSprite, layout.needsToy ? offSprite : onSprite,
                                    {0, 60}, {600, 460});
    engine::GameObject& pressed = button.gameObject();
    (void)button.onClick.Subscribe(
        Call(controller, [&pressed](MainMenuController& menu) { menu.OnButtonClicked(pressed); }));
    auto& plate =
        SceneKit::Image(panel, "LabelPlate", "Sprites/MainMenu/LabelPlate", {0, -250}, {600, 110});
    plate.raycastTarget = false;
    auto& label =
        SceneKit::Label(panel, "Label", std::string(layout.labelKey), {0, -250}, {560, 100}, 56);

    if (!layout.needsToy) return;
    auto& state = panel.AddComponent<MenuPanelController>();
    state.SetImages(button.gameObject().GetComponent<engine::Image>(), &background, &plate, &label);
    state.onImage = onSprite;
    state.offImage = offSprite;
    state.bgOnImage = kPanelBackground;
    state.bgOffImage = kPanelBackgroundOff;
    state.disablePanelIfDocked = layout.disablePanelIfDocked;
    state.notConnectedBadge =
        ReasonBadge(panel, "notConnectedBadge", kBadgeNotConnected, "MENU_BADGE_NOT_CONNECTED")
            .weak();
    if (layout.disablePanelIfDocked)
        state.dockedBadge =
            ReasonBadge(panel, "dockedBadge", kBadgeCharging, "MENU_BADGE_CHARGING").weak();
}

AnimateMenuController& BuildPanelRow(engine::GameObject& canvas, Handle controller) {
    const MenuPanelRow row = BuildMenuPanelRow(canvas, kRowPosition, kRowHeight, kPanelSpacing);
    for (const PanelLayout& layout : kPanels)
        BuildPanel(row.content, layout, controller);
    return row.animate;
}

engine::GameObject& BuildPopup(engine::GameObject& canvas, std::string name, std::string headKey,
                               std::string picture, std::string textKey, Handle controller) {
    // The shade covers the whole screen, so nothing under an open popup takes a press.
    auto& popup = SceneKit::Panel(canvas, std::move(name));
    popup.AddComponent<engine::Image>().color = kPopupShade;
    const PopupLayout layout = PopupLayout::For(kPopupWindowSize);
    SceneKit::Image(popup, "Window", "Sprites/UI/PopupWindow", {0, 0}, kPopupWindowSize);
    PopupKit::Heading(popup, "Head", std::move(headKey), layout);
    PopupKit::Picture(popup, std::move(picture), layout);
    PopupKit::Text(popup, "Text", std::move(textKey), layout);
    // The close button is a direct child: closing hides the button's parent.
    auto& close = SceneKit::Button(popup, "ClosePopup", "Sprites/UI/PopupButton",
                                   {0, layout.buttonRowY}, {360, PopupLayout::kButtonHeight});
    engine::GameObject& pressed = close.gameObject();
    (void)close.onClick.Subscribe(
        Call(controller, [&pressed](MainMenuController& menu) { menu.ClosePopup(pressed); }));
    SceneKit::Label(pressed, "Label", "BUTTON_OK", {0, 0}, {320, 100}, 52);
    popup.SetActive(false);
    return popup;
}

}  // namespace

void BuildMainMenuScene(engine::Engine& engine) {
    // First, so the state keeper exists before anything else of the scene wakes.
    engine.CreateObject("Loader").AddComponent<Loader>();
    auto& controller = engine.CreateObject("MainMenuController").AddComponent<MainMenuController>();
    const Handle handle(&controller, controller.lifeToken());

    auto& canvas = SceneKit::Canvas(engine, "MainMenuCanvas");
    SceneKit::Panel(canvas, "Background", "Sprites/MainMenu/MainMenuBackground");
    controller.SetAnimateMenuController(&BuildPanelRow(canvas, handle));

    // The corner icons hold to the screen's corners whatever its shape (a 4:3 tablet shows
    // more of the canvas's height), instead of to the canvas's middle.
    auto& connected = SceneKit::Image(canvas, "bleConnected", "Sprites/MainMenu/BLEConnected",
                                      {0, 0}, {120, 120});
    auto& notConnected = SceneKit::Image(canvas, "bleNotConnected",
                                         "Sprites/MainMenu/BLENotConnected", {0, 0}, {120, 120});
    SceneKit::AddTooltip(connected.gameObject(), "TOOLTIP_BLE_CONNECTED");
    SceneKit::AddTooltip(notConnected.gameObject(), "TOOLTIP_BLE_SEARCH");
    // Without a toy the icon is a way to search for it again.
    (void)notConnected.gameObject().AddComponent<engine::Button>().onClick.Subscribe(
        Call(handle, [](MainMenuController& menu) { menu.OnConnectionIconClicked(); }));
    for (engine::Image* icon : {&connected, &notConnected})
        PinToCorner(icon->gameObject(), kTopLeft, kConnectionIconInset);
    controller.SetConnectionIcons(&connected.gameObject(), &notConnected.gameObject());

    auto& tutorial = SceneKit::Button(
        canvas, "OnTutorialButtonClicked", "Sprites/MainMenu/TutorialButton", {0, 0}, {160, 120},
        Call(handle, [](MainMenuController& menu) { menu.OnTutorialButtonClicked(); }));
    PinToCorner(tutorial.gameObject(), kTopRight, kTutorialInset);
    SceneKit::AddTooltip(tutorial.gameObject(), "TOOLTIP_TUTORIAL");
    // The hidden entry to the test menu: an invisible patch at the top of the screen.
    auto& hidden = SceneKit::Button(
        canvas, "OnHiddenButtonClicked", "", {0, 0}, {200, 100},
        Call(handle, [](MainMenuController& menu) { menu.OnHiddenButtonClicked(); }));
    PinToCorner(hidden.gameObject(), kTopMiddle, kHiddenInset);
    hidden.gameObject().GetComponent<engine::Image>()->color = engine::Color::Clear();

    auto& versionObject = engine.CreateObject("version", &canvas);
    versionObject.rectTransform().sizeDelta = {240, 60};
    PinToCorner(versionObject, kBottomRight, kVersionInset);
    auto& version = versionObject.AddComponent<engine::Text>();
    version.fontSize = 32;
    version.alignment = engine::Text::Alignment::MiddleRight;
    version.raycastTarget = false;
    controller.SetVersion(&version);

    auto& unavailable =
        BuildPopup(canvas, "functionUnavailablePopup", "MENU_UNAVAILABLE_HEAD",
                   "Sprites/Pairing/Pairing_Charging", "MENU_UNAVAILABLE_TEXT", handle);
    auto& notConnectedPopup =
        BuildPopup(canvas, "notConnectedPopup", "MENU_NOT_CONNECTED_HEAD",
                   "Sprites/Pairing/Pairing_Disconnected", "MENU_NOT_CONNECTED_TEXT", handle);
    controller.SetPopups(&unavailable, &notConnectedPopup);
}

}  // namespace kelvan
