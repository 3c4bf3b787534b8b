#include "pairing/PairingScene.h"

#include <functional>
#include <string>
#include <tuple>

#include "app/Loader.h"
#include "app/PopupLayout.h"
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
constexpr engine::Vector2 kSearchingWindowSize{1400, 860};
constexpr engine::Vector2 kNotDetectedWindowSize{1600, 900};
// The not-detected popup's two rows of buttons.
constexpr float kNotDetectedUpperRow = -100;
constexpr float kNotDetectedLowerRow = -280;

constexpr const char* kPicturePressButton = "Sprites/Pairing/Pairing_PressButton";
constexpr const char* kPictureFallen = "Sprites/Pairing/Pairing_Fallen";
constexpr const char* kPictureNotFound = "Sprites/Pairing/Pairing_NotFound";
constexpr const char* kPictureBluetoothOff = "Sprites/Pairing/Pairing_BluetoothOff";
constexpr const char* kPictureConnected = "Sprites/Pairing/Pairing_Connected";
constexpr const char* kPictureDisconnected = "Sprites/Pairing/Pairing_Disconnected";
constexpr const char* kPictureCharging = "Sprites/Pairing/Pairing_Charging";

// A hidden full-screen popup: a dimmed backdrop that keeps touches off what lies below, and a
// window with its heading in the top band and, when a sprite is given, its picture. Returns
// the window.
engine::GameObject& Popup(engine::GameObject& canvas, std::string name, engine::Vector2 windowSize,
                          const std::string& headingKey, const PopupLayout& layout,
                          const std::string& picture = {}) {
    auto& popup = SceneKit::Panel(canvas, std::move(name));
    popup.AddComponent<engine::Image>().color = kDimmed;
    auto& window =
        SceneKit::Image(popup, "Window", "Sprites/UI/PopupWindow", {0, 0}, windowSize).gameObject();
    PopupKit::Heading(window, "Heading", headingKey, layout);
    if (!picture.empty()) PopupKit::Picture(window, picture, layout);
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
engine::GameObject& SearchingGraphic(engine::GameObject& window, engine::Vector2 position) {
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
    return graphic;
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
    const PopupLayout layout = PopupLayout::For(kWindowSize);
    auto& window = Popup(canvas, "turnOnBTPopup", kWindowSize, "PAIR_BT_OFF_HEAD", layout,
                         kPictureBluetoothOff);
    auto& prompt = PopupKit::Text(window, "turnOnBTPopupPromptText", "PAIR_BT_OFF_TEXT", layout);
    auto& enabling =
        PopupKit::Text(window, "turnOnBTPopupEnablingText", "PAIR_BT_OFF_ENABLING", layout);
    enabling.gameObject().SetActive(false);
    // The allow button's holder is what the flow hides while Bluetooth is being switched on.
    auto& allow = window.engine().CreateObject("turnOnBTPopupAllowButton", &window);
    allow.rectTransform().anchoredPosition = {0, layout.buttonRowY};
    allow.rectTransform().sizeDelta = kButtonSize;
    PopupButton(allow, "OnBLEEnabledOKButtonClicked", "PAIR_BT_OFF_BUTTON", {0, 0},
                [&c] { c.OnBLEEnabledOKButtonClicked(); });
    c.turnOnBTPopup = window.parent()->weak();
    c.turnOnBTPopupPromptText = prompt.gameObject().weak();
    c.turnOnBTPopupEnablingText = enabling.gameObject().weak();
    c.turnOnBTPopupAllowButton = allow.weak();
}

void BuildSearchingPopups(engine::GameObject& canvas, PairingSceneController& c) {
    // The searching ring is these popups' picture.
    const PopupLayout searchingLayout = PopupLayout::For(kSearchingWindowSize, 0);
    for (auto [name, key, popup] :
         {std::tuple{"holdNearToyPopup", "PAIR_HOLD_NEAR", &c.holdNearToyPopup},
          std::tuple{"connectingPopup", "PAIR_CONNECTING", &c.connectingPopup}}) {
        auto& window =
            Popup(canvas, name, kSearchingWindowSize, std::string(key) + "_HEAD", searchingLayout);
        SearchingGraphic(window, searchingLayout.picturePosition);
        PopupKit::Text(window, "Text", std::string(key) + "_TEXT", searchingLayout);
        *popup = window.parent()->weak();
    }

    // Two rows of two: search again or play without the toy; help or the product page.
    const PopupLayout notDetectedLayout = PopupLayout::Above(
        kNotDetectedWindowSize, kNotDetectedUpperRow + PopupLayout::kButtonHeight / 2);
    auto& notDetected = Popup(canvas, "toyNotDetectedPopup", kNotDetectedWindowSize,
                              "PAIR_NOT_DETECTED_HEAD", notDetectedLayout, kPictureNotFound);
    PopupKit::Text(notDetected, "Text", "PAIR_NOT_DETECTED_TEXT", notDetectedLayout);
    PopupButton(notDetected, "StartPairingProcessFromButtonClick", "PAIR_SEARCH_AGAIN",
                {-300, kNotDetectedUpperRow}, [&c] { c.StartPairingProcessFromButtonClick(); });
    PopupButton(notDetected, "PlayWithoutToy", "PAIR_PLAY_WITHOUT_TOY", {300, kNotDetectedUpperRow},
                [&c] { c.PlayWithoutToy(); });
    PopupButton(notDetected, "OnHelpButtonClicked", "PAIR_HELP", {-300, kNotDetectedLowerRow},
                [&c] { c.OnHelpButtonClicked(); });
    PopupButton(notDetected, "OnLearnAboutToyButtonClicked", "PAIR_LEARN_ABOUT_TOY",
                {300, kNotDetectedLowerRow}, [&c] { c.OnLearnAboutToyButtonClicked(); });
    c.toyNotDetectedPopup = notDetected.parent()->weak();
}

// A popup with a heading, a picture, a text and one button, hidden.
engine::GameObject& MessagePopup(engine::GameObject& canvas, std::string name,
                                 const std::string& keyPrefix, const std::string& picture,
                                 std::string buttonName, const std::string& buttonKey,
                                 std::function<void()> onClick) {
    const PopupLayout layout = PopupLayout::For(kWindowSize);
    auto& window =
        Popup(canvas, std::move(name), kWindowSize, keyPrefix + "_HEAD", layout, picture);
    PopupKit::Text(window, "Text", keyPrefix + "_TEXT", layout);
    PopupButton(window, std::move(buttonName), buttonKey, {0, layout.buttonRowY},
                std::move(onClick));
    return *window.parent();
}

void BuildResultPopups(engine::GameObject& canvas, PairingSceneController& c) {
    auto& pressButton =
        MessagePopup(canvas, "toyDetectedPressButtonPopup", "PAIR_PRESS_BUTTON",
                     kPicturePressButton, "AuthenticationButtonClicked", "PAIR_PRESS_BUTTON_BUTTON",
                     [&c] { c.AuthenticationButtonClicked(); });
    c.toyDetectedPressButtonPopup = pressButton.weak();
    // In the text's place once "I pressed it" came without the toy's button.
    engine::GameObject& pressWindow = *pressButton.Find("Window");
    auto& waiting = PopupKit::Text(pressWindow, "pressButtonWaitingText",
                                   "PAIR_PRESS_BUTTON_WAITING", PopupLayout::For(kWindowSize));
    waiting.gameObject().SetActive(false);
    c.pressButtonPromptText = pressWindow.Find("Text")->weak();
    c.pressButtonWaitingText = waiting.gameObject().weak();
    c.toyConnectedPopup =
        MessagePopup(canvas, "toyConnectedPopup", "PAIR_CONNECTED", kPictureConnected,
                     "OnToyConnectedClosePopupButtonClicked", "PAIR_CONNECTED_BUTTON",
                     [&c] { c.OnToyConnectedClosePopupButtonClicked(); })
            .weak();
    c.functionUnavailablePopup =
        MessagePopup(canvas, "functionUnavailablePopup", "PAIR_UNAVAILABLE", kPictureCharging,
                     "OnFunctionUnavailableOKButtonClicked", "BUTTON_OK",
                     [&c] { c.OnFunctionUnavailableOKButtonClicked(); })
            .weak();
    c.toyDisconnectedPopup =
        MessagePopup(canvas, "toyDisconnectedPopup", "PAIR_DISCONNECTED", kPictureDisconnected,
                     "OnToyDisconnectedClosePopupButtonClicked", "BUTTON_OK",
                     [&c] { c.OnToyDisconnectedClosePopupButtonClicked(); })
            .weak();
    c.toyFallenOverPopup = MessagePopup(canvas, "toyFallenOverPopup", "PAIR_FALLEN", kPictureFallen,
                                        "OnToyFallenOverOKButtonClicked", "BUTTON_OK",
                                        [&c] { c.OnToyFallenOverOKButtonClicked(); })
                               .weak();
}

// Under no popup, from the moment the search starts: the searching ring turning with a line
// saying what it does, so the wait before the first popup shows progress. It hangs from the
// top edge, clear of the main menu's panels and page arrows on every screen shape.
void BuildSearchingIndicator(engine::GameObject& canvas, PairingSceneController& c) {
    auto& indicator = canvas.engine().CreateObject("searchingIndicator", &canvas);
    indicator.rectTransform().anchorMin = indicator.rectTransform().anchorMax = {0.5f, 1.0f};
    indicator.rectTransform().anchoredPosition = {0, -110};
    indicator.rectTransform().sizeDelta = {900, 200};
    auto& ring = indicator.engine().CreateObject("Ring", &indicator);
    ring.rectTransform().anchoredPosition = {-300, 0};
    ring.rectTransform().sizeDelta = {180, 180};
    ring.rectTransform().localScale = {0.5f, 0.5f, 1};
    SearchingGraphic(ring, {0, 0});
    SceneKit::Label(indicator, "Text", "PAIR_HOLD_NEAR_HEAD", {100, 0}, {600, 120}, 52).alignment =
        engine::Text::Alignment::MiddleLeft;
    indicator.SetActive(false);
    c.searchingIndicator = indicator.weak();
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
    BuildSearchingIndicator(canvas, controller);
    BuildBluetoothOffPopup(canvas, controller);
    BuildSearchingPopups(canvas, controller);
    BuildResultPopups(canvas, controller);
    AddDoctor(canvas, controller);
    BuildParentalGate(canvas, controller);
}

}  // namespace kelvan
