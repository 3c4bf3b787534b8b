#include "app/SplashScene.h"

#include <functional>
#include <string>

#include "app/Loader.h"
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

// A full-screen popup: a dimmed backdrop that keeps touches off the scene below, and a window
// with a heading; returns the window.
engine::GameObject& Popup(engine::GameObject& canvas, std::string name, engine::Vector2 windowSize,
                          const std::string& keyPrefix) {
    auto& popup = SceneKit::Panel(canvas, std::move(name));
    popup.AddComponent<engine::Image>().color = kDimmed;
    auto& window =
        SceneKit::Image(popup, "Window", "Sprites/UI/PopupWindow", {0, 0}, windowSize).gameObject();
    const float top = windowSize.y / 2;
    SceneKit::Label(window, "Heading", keyPrefix + "_HEAD", {0, top - 90},
                    {windowSize.x - 160, 100}, 64);
    return window;
}

engine::Button& PopupButton(engine::GameObject& window, std::string name, const std::string& key,
                            std::function<void()> onClick) {
    const float bottom = -window.rectTransform().sizeDelta.y / 2;
    auto& button = SceneKit::Button(window, std::move(name), "Sprites/UI/PopupButton",
                                    {0, bottom + 110}, kButtonSize, std::move(onClick));
    SceneKit::Label(button.gameObject(), "Label", key, {0, 0}, kButtonSize, 48);
    return button;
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

    // The surface warning: heading, the looping video, a line of text, the acknowledge button.
    auto& surfaceWindow = Popup(canvas, "surfacePopup", {1500, 960}, "SPLASH_SURFACE");
    // The video's picture is multiplied by its image's colour, so the image stays white; the
    // black frame behind it fills the space until the first picture comes.
    auto& backdrop = SceneKit::Image(surfaceWindow, "videoBackdrop", "", {0, 70}, {720, 405});
    backdrop.color = {0, 0, 0, 1};
    backdrop.raycastTarget = false;
    auto& video = SceneKit::Image(surfaceWindow, "videoNoMusicRawImage", "", {0, 70}, {720, 405});
    video.raycastTarget = false;
    SceneKit::Label(surfaceWindow, "Text", "SPLASH_SURFACE_TEXT", {0, -220}, {1300, 140}, 36);
    controller.understandButton =
        &PopupButton(surfaceWindow, "understandButton", "SPLASH_SURFACE_BUTTON",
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

    auto& locationWindow = Popup(canvas, "locationPermissionPopup", {1400, 800}, "SPLASH_LOCATION");
    SceneKit::Label(locationWindow, "Text", "SPLASH_LOCATION_TEXT", {0, 30}, {1200, 300}, 44);
    PopupButton(locationWindow, "OnLocationPermissionPopupOKButtonClicked",
                "SPLASH_LOCATION_BUTTON",
                [&controller] { controller.OnLocationPermissionPopupOKButtonClicked(); });
    controller.locationPermissionPopup = locationWindow.parent();

    auto& settingsWindow = Popup(canvas, "linkToSettingsPopup", {1400, 800}, "SPLASH_SETTINGS");
    SceneKit::Label(settingsWindow, "Text", "SPLASH_SETTINGS_TEXT", {0, 30}, {1200, 300}, 44);
    PopupButton(settingsWindow, "OnGoToSettingsButtonClicked", "SPLASH_SETTINGS_BUTTON",
                [&controller] { controller.OnGoToSettingsButtonClicked(); });
    controller.linkToSettingsPopup = settingsWindow.parent();

    for (engine::GameObject* popup : {controller.surfacePopup, controller.locationPermissionPopup,
                                      controller.linkToSettingsPopup})
        popup->SetActive(false);
}

}  // namespace kelvan
