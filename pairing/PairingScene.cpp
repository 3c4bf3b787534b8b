#include "pairing/PairingScene.h"

#include <functional>
#include <string>

#include "app/Loader.h"
#include "app/SceneKit.h"
#include "audio/PlayClip.h"
#include "doctor/LinkWitness.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "pairing/DoctorPopup.h"
#include "pairing/PairingSceneController.h"
#include "pairing/SearchingPopupController.h"
#include "settings/gate/ParentalGatePopup.h"
#include "toylink/AndroidPlugin.h"
#include "toylink/BLEManager.h"

namespace kelvan {

namespace {

// Above the canvas of every scene, so a popup shown later covers whatever scene is up.
constexpr int kPopupCanvasSortingOrder = 100;
constexpr engine::Color kDimmed{0, 0, 0, 0.6f};
constexpr engine::Vector2 kButtonSize{520, 120};
constexpr engine::Vector2 kWindowSize{1400, 800};

// A hidden full-screen popup: a dimmed backdrop that keeps touches off what lies below, and a
// window with a heading. Returns the window.
engine::GameObject& Popup(engine::GameObject& canvas, std::string name, engine::Vector2 windowSize,
                          const std::string& headingKey) {
    auto& popup = SceneKit::Panel(canvas, std::move(name));
    popup.AddComponent<engine::Image>().color = kDimmed;
    auto& window =
        SceneKit::Image(popup, "Window", "Sprites/UI/PopupWindow", {0, 0}, windowSize).gameObject();
    SceneKit::Label(window, "Heading", headingKey, {0, windowSize.y / 2 - 90},
                    {windowSize.x - 160, 100}, 64);
    popup.SetActive(false);
    return window;
}

engine::Button& PopupButton(engine::GameObject& parent, std::string name, const std::string& key,
                            engine::Vector2 position, std::function<void()> onClick) {
    auto& button = SceneKit::Button(parent, std::move(name), "Sprites/UI/PopupButton", position,
                                    kButtonSize, std::move(onClick));
    SceneKit::Label(button.gameObject(), "Label", key, {0, 0}, kButtonSize, 44);
    return button;
}

float BottomRow(const engine::GameObject& window) {
    return -window.rectTransform().sizeDelta.y / 2 + 110;
}

// One light of the searching ring: unlit and lit looks; its height is the ring's radius.
engine::GameObject& SearchingLight(engine::GameObject& parent) {
    auto& light = parent.engine().CreateObject("SearchingLight", &parent);
    light.rectTransform().anchoredPosition = {0, 150};
    light.rectTransform().sizeDelta = {36, 36};
    SceneKit::Image(light, "Unlit", "Sprites/Pairing/SearchingLightOff", {0, 0}, {36, 36})
        .raycastTarget = false;
    auto& lit = SceneKit::Image(light, "Lit", "Sprites/Pairing/SearchingLightOn", {0, 0}, {36, 36});
    lit.raycastTarget = false;
    lit.gameObject().SetActive(false);
    return light;
}

// The turning circles with the ring of lights, at position in the window.
void SearchingGraphic(engine::GameObject& window, engine::Vector2 position) {
    auto& graphic = window.engine().CreateObject("SearchingGraphic", &window);
    graphic.rectTransform().anchoredPosition = position;
    graphic.rectTransform().sizeDelta = {360, 360};
    auto& outer = SceneKit::Image(graphic, "OuterCircle", "Sprites/Pairing/SearchingOuterCircle",
                                  {0, 0}, {360, 360});
    auto& inner = SceneKit::Image(graphic, "InnerCircle", "Sprites/Pairing/SearchingInnerCircle",
                                  {0, 0}, {240, 240});
    outer.raycastTarget = inner.raycastTarget = false;
    auto& lightsParent = graphic.engine().CreateObject("SearchingLights", &graphic);
    lightsParent.rectTransform().sizeDelta = {360, 360};

    auto& searching = graphic.AddComponent<SearchingPopupController>();
    searching.searchingLightTemplate = &SearchingLight;
    searching.searchingLightsParent = lightsParent.weak();
    searching.outerCircle = outer.gameObject().weak();
    searching.innerCircle = inner.gameObject().weak();
    searching.outerCircleSpeed = 3.0f;
    searching.innerCircleSpeed = -4.5f;
    searching.lightDelaySec = 0.08f;
}

// The link and the bridge to the phone's Bluetooth switch live for the whole run; the pairing
// scene is the first to need them.
void EnsureLink(engine::Engine& engine) {
    if (!engine.FindObjectOfType<BLEManager>(true))
        engine.CreateObject("BLEManager").AddComponent<BLEManager>();
    if (!engine.FindObjectOfType<AndroidPlugin>(true)) {
        auto& bridge = engine.CreateObject("AndroidPlugin");
        bridge.AddComponent<AndroidPlugin>();
        engine.DontDestroyOnLoad(bridge);
    }
}

void BuildBluetoothOffPopup(engine::GameObject& canvas, PairingSceneController& c) {
    auto& window = Popup(canvas, "turnOnBTPopup", kWindowSize, "PAIR_BT_OFF_HEAD");
    auto& prompt = SceneKit::Label(window, "turnOnBTPopupPromptText", "PAIR_BT_OFF_TEXT", {0, 40},
                                   {1200, 260}, 44);
    auto& enabling = SceneKit::Label(window, "turnOnBTPopupEnablingText", "PAIR_BT_OFF_ENABLING",
                                     {0, 40}, {1200, 260}, 44);
    enabling.gameObject().SetActive(false);
    // The allow button's holder is what the flow hides while Bluetooth is being switched on.
    auto& allow = window.engine().CreateObject("turnOnBTPopupAllowButton", &window);
    allow.rectTransform().anchoredPosition = {0, BottomRow(window)};
    allow.rectTransform().sizeDelta = kButtonSize;
    PopupButton(allow, "OnBLEEnabledOKButtonClicked", "PAIR_BT_OFF_BUTTON", {0, 0},
                [&c] { c.OnBLEEnabledOKButtonClicked(); });
    c.turnOnBTPopup = window.parent()->weak();
    c.turnOnBTPopupPromptText = prompt.gameObject().weak();
    c.turnOnBTPopupEnablingText = enabling.gameObject().weak();
    c.turnOnBTPopupAllowButton = allow.weak();
}

void BuildSearchingPopups(engine::GameObject& canvas, PairingSceneController& c) {
    auto& holdNear = Popup(canvas, "holdNearToyPopup", {1400, 860}, "PAIR_HOLD_NEAR_HEAD");
    SearchingGraphic(holdNear, {0, 60});
    SceneKit::Label(holdNear, "Text", "PAIR_HOLD_NEAR_TEXT", {0, -250}, {1200, 140}, 40);
    c.holdNearToyPopup = holdNear.parent()->weak();

    auto& connecting = Popup(canvas, "connectingPopup", {1400, 860}, "PAIR_CONNECTING_HEAD");
    SearchingGraphic(connecting, {0, 60});
    SceneKit::Label(connecting, "Text", "PAIR_CONNECTING_TEXT", {0, -250}, {1200, 140}, 40);
    c.connectingPopup = connecting.parent()->weak();

    // Two rows of two: search again or play without the toy; help or the product page.
    auto& notDetected = Popup(canvas, "toyNotDetectedPopup", {1600, 900}, "PAIR_NOT_DETECTED_HEAD");
    SceneKit::Label(notDetected, "Text", "PAIR_NOT_DETECTED_TEXT", {0, 150}, {1400, 200}, 40);
    PopupButton(notDetected, "StartPairingProcessFromButtonClick", "PAIR_SEARCH_AGAIN",
                {-300, -100}, [&c] { c.StartPairingProcessFromButtonClick(); });
    PopupButton(notDetected, "PlayWithoutToy", "PAIR_PLAY_WITHOUT_TOY", {300, -100},
                [&c] { c.PlayWithoutToy(); });
    PopupButton(notDetected, "OnHelpButtonClicked", "PAIR_HELP", {-300, -280},
                [&c] { c.OnHelpButtonClicked(); });
    PopupButton(notDetected, "OnLearnAboutToyButtonClicked", "PAIR_LEARN_ABOUT_TOY", {300, -280},
                [&c] { c.OnLearnAboutToyButtonClicked(); });
    c.toyNotDetectedPopup = notDetected.parent()->weak();
}

// A popup with a heading, a text and one button, hidden.
engine::GameObject& MessagePopup(engine::GameObject& canvas, std::string name,
                                 const std::string& keyPrefix, std::string buttonName,
                                 const std::string& buttonKey, std::function<void()> onClick) {
    auto& window = Popup(canvas, std::move(name), kWindowSize, keyPrefix + "_HEAD");
    SceneKit::Label(window, "Text", keyPrefix + "_TEXT", {0, 40}, {1200, 260}, 44);
    PopupButton(window, std::move(buttonName), buttonKey, {0, BottomRow(window)},
                std::move(onClick));
    return *window.parent();
}

void BuildResultPopups(engine::GameObject& canvas, PairingSceneController& c) {
    c.toyDetectedPressButtonPopup =
        MessagePopup(canvas, "toyDetectedPressButtonPopup", "PAIR_PRESS_BUTTON",
                     "AuthenticationButtonClicked", "PAIR_PRESS_BUTTON_BUTTON",
                     [&c] { c.AuthenticationButtonClicked(); })
            .weak();
    c.toyConnectedPopup =
        MessagePopup(canvas, "toyConnectedPopup", "PAIR_CONNECTED",
                     "OnToyConnectedClosePopupButtonClicked", "PAIR_CONNECTED_BUTTON",
                     [&c] { c.OnToyConnectedClosePopupButtonClicked(); })
            .weak();
    c.functionUnavailablePopup =
        MessagePopup(canvas, "functionUnavailablePopup", "PAIR_UNAVAILABLE",
                     "OnFunctionUnavailableOKButtonClicked", "BUTTON_OK",
                     [&c] { c.OnFunctionUnavailableOKButtonClicked(); })
            .weak();
    c.toyDisconnectedPopup = MessagePopup(canvas, "toyDisconnectedPopup", "PAIR_DISCONNECTED",
                                          "OnToyDisconnectedClosePopupButtonClicked", "BUTTON_OK",
                                          [&c] { c.OnToyDisconnectedClosePopupButtonClicked(); })
                                 .weak();
    c.toyFallenOverPopup =
        MessagePopup(canvas, "toyFallenOverPopup", "PAIR_FALLEN", "OnToyFallenOverOKButtonClicked",
                     "BUTTON_OK", [&c] { c.OnToyFallenOverOKButtonClicked(); })
            .weak();
}

// Other scenes set the address to open and show this popup; the gate asks for it once passed.
void BuildParentalGate(engine::GameObject& canvas, PairingSceneController& c) {
    const engine::Weak<PairingSceneController> handle(&c, c.lifeToken());
    c.parentalGatePopup = BuildParentalGatePopup(canvas, [handle] {
                              const PairingSceneController* pairing = handle.get();
                              return pairing ? pairing->GetURLToOpen() : std::string();
                          }).weak();
}

// The connection doctor, reached through a "Why?" control beside the not-detected and
// disconnected popups' own buttons.
void AddDoctor(engine::GameObject& canvas, PairingSceneController& c) {
    doctor::LinkWitness::Of(canvas.engine());
    WhyControlController& why = BuildWhyControls(canvas);
    DoctorPopupController& doctor = BuildDoctorPopup(canvas);
    // Beside the lower row of buttons; beside the one button.
    AddWhyControl(why, c.toyNotDetectedPopup, {657, -280}, doctor);
    AddWhyControl(why, c.toyDisconnectedPopup, {420, -290}, doctor);
}

}  // namespace

void BuildPairingScene(engine::Engine& engine) {
    // First, so the state keeper exists before anything else of the scene wakes.
    engine.CreateObject("Loader").AddComponent<Loader>();
    EnsureLink(engine);

    auto& controller =
        engine.CreateObject("PairingSceneController").AddComponent<PairingSceneController>();
    auto& canvas = SceneKit::Canvas(engine, "PopupCanvas", kPopupCanvasSortingOrder);
    controller.PopupCanvas = canvas.weak();

    // Later popups are drawn above earlier ones: the fall popup and the gate come last.
    BuildBluetoothOffPopup(canvas, controller);
    BuildSearchingPopups(canvas, controller);
    BuildResultPopups(canvas, controller);
    AddDoctor(canvas, controller);
    BuildParentalGate(canvas, controller);
}

}  // namespace kelvan
