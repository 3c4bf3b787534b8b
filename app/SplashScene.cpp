#include "app/SplashScene.h"

#include <functional>
#include <string>

#include "app/Loader.h"
#include "app/PopupLayout.h"
#include "app/SceneKit.h"
#include "app/SplashSceneController.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace kelvan {

namespace {

constexpr engine::Color kDimmed{0, 0, 0, 0.6f};
constexpr engine::Vector2 kButtonSize{460, 120};
constexpr engine::Vector2 kSurfaceWindowSize{1500, 960};
constexpr engine::Vector2 kPermissionWindowSize{1400, 800};
constexpr engine::Vector2 kVideoPosition{0, 70};
constexpr engine::Vector2 kVideoSize{720, 405};

// A full-screen popup laid out as every popup of the app: a dimmed backdrop that keeps touches
// off the scene below, and a window with its heading centred in the top band; returns the
// window.
engine::GameObject& Popup(engine::GameObject& canvas, std::string name, engine::Vector2 windowSize,
                          const std::string& keyPrefix, const PopupLayout& layout) {
    auto& popup = SceneKit::Panel(canvas, std::move(name));
    popup.AddComponent<engine::Image>().color = kDimmed;
    auto& window =
        SceneKit::Image(popup, "Window", "Sprites/UI/PopupWindow", {0, 0}, windowSize).gameObject();
    PopupKit::Heading(window, "Heading", keyPrefix + "_HEAD", layout);
    return window;
}

engine::Button& PopupButton(engine::GameObject& window, std::string name, const std::string& key,
                            const PopupLayout& layout, std::function<void()> onClick) {
    auto& button = SceneKit::Button(window, std::move(name), "Sprites/UI/PopupButton",
                                    {0, layout.buttonRowY}, kButtonSize, std::move(onClick));
    SceneKit::Label(button.gameObject(), "Label", key, {0, 0}, kButtonSize, 48);
    return button;
}

// A popup about the location permission: the toy being looked for, the reason, one button.
engine::GameObject& PermissionPopup(engine::GameObject& canvas, std::string name,
                                    const std::string& keyPrefix, std::string buttonName,
                                    std::function<void()> onClick) {
    const PopupLayout layout = PopupLayout::For(kPermissionWindowSize);
    auto& window = Popup(canvas, std::move(name), kPermissionWindowSize, keyPrefix, layout);
    PopupKit::Picture(window, "Sprites/Pairing/Pairing_Doctor", layout);
    PopupKit::Text(window, "Text", keyPrefix + "_TEXT", layout);
    PopupButton(window, std::move(buttonName), keyPrefix + "_BUTTON", layout, std::move(onClick));
    return *window.parent();
}

}  // namespace

void BuildSplashScene(engine::Engine& engine) {
    // First, so the state keeper exists before anything else of the scene wakes.
    engine.CreateObject("Loader").AddComponent<Loader>();
    auto& canvas = SceneKit::Canvas(engine, "SplashCanvas");
    SceneKit::Panel(canvas, "Background", "Sprites/Splash/SplashBackground");
    SceneKit::Image(canvas, "Logo", "Sprites/Splash/KelvanLogo", {0, 60}, {900, 420});

    auto& controller =
        engine.CreateObject("SplashSceneController").AddComponent<SplashSceneController>();
    controller.videoClip = "Video/SurfaceVideo";

    // The surface warning: heading, the looping video in the picture's place (larger, as it
    // shows what to do), a line of text, the acknowledge button.
    PopupLayout surface = PopupLayout::For(kSurfaceWindowSize);
    const float videoTop = kVideoPosition.y + kVideoSize.y / 2;
    const float bandTop = surface.headingPosition.y + surface.headingSize.y / 2;
    surface.headingPosition.y = (bandTop + videoTop) / 2;
    surface.headingSize.y = bandTop - videoTop;
    const float videoBottom = kVideoPosition.y - kVideoSize.y / 2;
    const float buttonTop = surface.buttonRowY + kButtonSize.y / 2;
    surface.textPosition = {0, (videoBottom + buttonTop) / 2};
    surface.textSize.y = videoBottom - buttonTop - 24;
    auto& surfaceWindow =
        Popup(canvas, "surfacePopup", kSurfaceWindowSize, "SPLASH_SURFACE", surface);
    // The video's picture is multiplied by its image's colour, so the image stays white; the
    // black frame behind it fills the space until the first picture comes.
    auto& backdrop =
        SceneKit::Image(surfaceWindow, "videoBackdrop", "", kVideoPosition, kVideoSize);
    backdrop.color = {0, 0, 0, 1};
    backdrop.raycastTarget = false;
    auto& video =
        SceneKit::Image(surfaceWindow, "videoNoMusicRawImage", "", kVideoPosition, kVideoSize);
    video.raycastTarget = false;
    PopupKit::Text(surfaceWindow, "Text", "SPLASH_SURFACE_TEXT", surface);
    controller.understandButton =
        &PopupButton(surfaceWindow, "understandButton", "SPLASH_SURFACE_BUTTON", surface,
                     [&controller] { controller.OnSurfacePopupUnderstandButtonClicked(); });
    // The controller draws the waiting look itself, label included; a tint on top would dim twice.
    controller.understandButton->transition = engine::Selectable::Transition::None;
    // Beside the acknowledge button while it waits: the seconds left, a plain number.
    auto& timeLeftObject = engine.CreateObject("understandTimeLeft", &surfaceWindow);
    timeLeftObject.rectTransform().anchoredPosition =
        controller.understandButton->gameObject().rectTransform().anchoredPosition +
        engine::Vector2{kButtonSize.x / 2 + 70, 0};
    timeLeftObject.rectTransform().sizeDelta = {100, kButtonSize.y};
    auto& timeLeft = timeLeftObject.AddComponent<engine::Text>();
    timeLeft.fontSize = 64;
    timeLeft.raycastTarget = false;
    timeLeftObject.SetActive(false);
    controller.understandTimeLeft = &timeLeft;
    controller.surfacePopup = surfaceWindow.parent();
    controller.videoNoMusicRawImage = &video.gameObject();

    controller.locationPermissionPopup =
        &PermissionPopup(canvas, "locationPermissionPopup", "SPLASH_LOCATION",
                         "OnLocationPermissionPopupOKButtonClicked",
                         [&controller] { controller.OnLocationPermissionPopupOKButtonClicked(); });
    controller.linkToSettingsPopup = &PermissionPopup(
        canvas, "linkToSettingsPopup", "SPLASH_SETTINGS", "OnGoToSettingsButtonClicked",
        [&controller] { controller.OnGoToSettingsButtonClicked(); });

    for (engine::GameObject* popup : {controller.surfacePopup, controller.locationPermissionPopup,
                                      controller.linkToSettingsPopup})
        popup->SetActive(false);
}

}  // namespace kelvan
