/*
 * Assembles the settings scene in code: it creates the controller, builds the windows under one
 * canvas and stores weak references to the built objects in the controller's fields. Button
 * callbacks reach the controller through a weak handle and small lambdas that name the method to
 * run. The controller has to exist before the windows, because the builders write into it. The
 * order of children on the canvas matters as well, since later siblings lie over earlier ones.
 */
#include "settings/SettingsScene.h"

#include <string>

#include "app/Loader.h"
#include "app/PopupLayout.h"
#include "app/SceneKit.h"
#include "engine/Engine.h"
#include "engine/WeakObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/RichTextLabel.h"
#include "settings/SettingsColorize.h"
#include "settings/SettingsLanguageMenuItemButtonController.h"
#include "settings/SettingsSceneController.h"
#include "settings/SettingsSceneParts.h"
#include "settings/gate/IndividualDateButtonControllers.h"

namespace kelvan {

namespace {

using engine::Vector2;
using namespace SettingsParts;

constexpr Vector2 kRowSize{560, 130};
constexpr float kLeftColumn = -380;
constexpr float kRightColumn = 380;
// Shared by the caption, the button, its arrow, the touch area and the menu box, so that they stay
// aligned when it changes.
constexpr Vector2 kLanguageButtonPosition{kLeftColumn, 160};
constexpr Vector2 kLanguageRowSize{440, 60};
constexpr engine::Color kMenuPlate{0.106f, 0.122f, 0.369f, 0.97f};  // indigo
constexpr engine::Color kCurrentRow{0.133f, 0.894f, 1, 1};          // cyan

std::string Sprite(const std::string& name) {
    return "Sprites/Settings/" + name;
}

engine::Image& Picture(engine::GameObject& parent, std::string name, const std::string& sprite,
                       Vector2 position, Vector2 size) {
    auto& image = SceneKit::Image(parent, std::move(name), Sprite(sprite), position, size);
    // Pictures ignore pointer hits, so a press on an icon reaches the row or button beneath it.
    image.raycastTarget = false;
    return image;
}

// The two objects of a switch row that the controller shows and hides together.
struct SwitchParts {
    engine::GameObject* icon;
    engine::GameObject* state;
};

// A switch row: the whole row is the button; the bright icon and the lit switch show while on.
SwitchParts SwitchRow(engine::GameObject& window, std::string name, const std::string& key,
                      const std::string& icon, float y, std::function<void()> onClick) {
    auto& button = SceneKit::Button(window, std::move(name), "Sprites/Settings/SettingsButton",
                                    {kLeftColumn, y}, kRowSize, std::move(onClick));
    engine::GameObject& row = button.gameObject();
    auto& on = Picture(row, icon + "On", icon, {-200, 0}, {90, 90});
    FittedLabel(row, "Label", key, {-5, 0}, {240, 90}, 40);
    // The unlit picture stays active in both states. The lit one has the same place and size and
    // lies over it, so only the lit one needs toggling.
    Picture(row, "SwitchOff", "ToggleOff", {190, 0}, {130, 70});
    auto& lit = Picture(row, "SwitchOn", "ToggleOn", {190, 0}, {130, 70});
    return {&on.gameObject(), &lit.gameObject()};
}

// Builds one blank menu row for DisplayLanguageMenu, which names it, fills in the label and
// activates it. The child name "Background" has to stay, as the row's highlight is looked up by
// it.
engine::GameObject& LanguageRow(engine::GameObject& panel) {
    auto& row = panel.engine().CreateObject("LanguageRow", &panel);
    row.rectTransform().sizeDelta = kLanguageRowSize;
    // The transparent image gives the row a surface for pointer hits. Its fill and label ignore
    // them, so presses land on the object that carries the two handlers.
    row.AddComponent<engine::Image>().color = engine::Color::Clear();
    auto& background = panel.engine().CreateObject("Background", &row);
    background.rectTransform().Stretch();
    auto& fill = background.AddComponent<engine::Image>();
    fill.color = kCurrentRow;
    fill.raycastTarget = false;
    auto& labelObject = panel.engine().CreateObject("Label", &row);
    labelObject.rectTransform().sizeDelta = kLanguageRowSize - Vector2{20, 6};
    auto& label = labelObject.AddComponent<RichTextLabel>();
    label.fontSize = 38;
    label.enableAutoSizing = true;
    label.fontSizeMax = 38;
    label.raycastTarget = false;
    row.AddComponent<SettingsColorizeText>().text = engine::WeakRef<engine::Text>(&label);
    row.AddComponent<SettingsLanguageMenuItemButtonController>();
    row.SetActive(false);
    return row;
}

// Builds the closed control inside the window and the menu on the canvas, two separate trees that
// the controller shows in turn.
void BuildLanguageChooser(engine::GameObject& canvas, engine::GameObject& window,
                          SettingsSceneController& c, Handle h) {
    FittedLabel(window, "LanguageCaption", "SETTINGS_LANGUAGE",
                kLanguageButtonPosition + Vector2{0, 95}, {560, 60}, 36);
    auto& button = SceneKit::Image(window, "languageButton", "Sprites/Settings/SettingsButton",
                                   kLanguageButtonPosition, kRowSize);
    // A child of the button, because the controller finds this label by searching the button's
    // children.
    auto& labelObject = window.engine().CreateObject("Label", &button.gameObject());
    labelObject.rectTransform().sizeDelta = {400, 100};
    labelObject.rectTransform().anchoredPosition = {-30, 0};
    auto& label = labelObject.AddComponent<RichTextLabel>();
    label.fontSize = 44;
    label.enableAutoSizing = true;
    label.fontSizeMax = 44;
    label.raycastTarget = false;
    // The arrow hangs under the window and not under the button, so hiding the button leaves it
    // visible and the controller has to toggle it as well.
    auto& arrow = Picture(window, "languagedropdown", "DropDownArrow",
                          kLanguageButtonPosition + Vector2{220, 0}, {60, 60});
    // Over the button and its arrow: the one control that opens the menu. The button below
    // takes the pressed tint while a finger is down, so the tinting goes before the press.
    auto& area = SceneKit::Image(window, "invisibleLanguageButtonForTouching", "",
                                 kLanguageButtonPosition, kRowSize);
    area.color = engine::Color::Clear();
    // The transparent area receives the touch, while the visible button below it takes the tint.
    area.gameObject().AddComponent<SettingsColorizeImage>().image = engine::WeakRef(&button);
    auto& touch = area.gameObject().AddComponent<engine::Button>();
    (void)touch.onClick.Subscribe(
        Call(h, [](SettingsSceneController& s) { s.OnLanguageButtonClicked(); }));
    c.languageButton = button.gameObject().weak();
    c.languagedropdown = arrow.gameObject().weak();
    c.invisibleLanguageButtonForTouching = touch.gameObject().weak();

    // Over everything: a press beside the menu closes it.
    auto& menu =
        SceneKit::Button(canvas, "languagesMenu", "", {0, 0}, {0, 0},
                         Call(h, [](SettingsSceneController& s) { s.OnLanguageMenuDismissed(); }));
    menu.gameObject().rectTransform().Stretch();
    menu.gameObject().GetComponent<engine::Image>()->color = {0, 0, 0, 0.35f};
    auto& box = canvas.engine().CreateObject("languagesMenuBox", &menu.gameObject());
    // The box belongs to the full-canvas menu and not to the window, so the window's position is
    // added to bring its origin over the button.
    box.rectTransform().anchoredPosition = kWindowPosition + kLanguageButtonPosition;
    box.rectTransform().sizeDelta = {0, 0};
    auto& panel = canvas.engine().CreateObject("languagesMenuPanel", &box);
    panel.rectTransform().sizeDelta = {0, 0};
    // Made before any row, so the rows lie over it. Its name is no language label, which keeps it
    // alive when DisplayLanguageMenu removes old rows.
    auto& plate = panel.engine().CreateObject("languagesMenuPlate", &panel);
    // Centred on six rows spaced 64 apart: their centres run from 0 to -320, with the middle at
    // -160. The height is 320 plus one row of 60 plus a margin of 12 at each end, which makes 404.
    plate.rectTransform().anchoredPosition = {24, -160};
    plate.rectTransform().sizeDelta = {480, 404};
    plate.AddComponent<engine::Image>().color = kMenuPlate;
    menu.gameObject().SetActive(false);
    c.languagesMenu = menu.gameObject().weak();
    c.languagesMenuPanel = panel.weak();
    // The controller calls this once per language each time the menu opens.
    c.languageMenuItemTemplate = &LanguageRow;
}

// Lays out two columns: the switches and the language chooser on the left, and a list of buttons
// made from a table on the right.
void BuildMainWindow(engine::GameObject& canvas, SettingsSceneController& c, Handle h) {
    auto& window = Window(canvas, "settingsMain", true);
    FittedLabel(window, "Heading", "SETTINGS_HEAD", {0, 350}, {1200, 110}, 72);
    const SwitchParts sound =
        SwitchRow(window, "OnAppSoundsButtonClicked", "SETTINGS_SOUND", "SoundIcon", 10,
                  Call(h, [](SettingsSceneController& s) { s.OnAppSoundsButtonClicked(); }));
    const SwitchParts music =
        SwitchRow(window, "OnAppMusicButtonClicked", "SETTINGS_MUSIC", "MusicIcon", -150,
                  Call(h, [](SettingsSceneController& s) { s.OnAppMusicButtonClicked(); }));
    // The controller reads the icon's active state as the switch's value, so these references
    // serve for more than display.
    c.sfxButtonIcon = sound.icon->weak();
    c.sfxButtonState = sound.state->weak();
    c.musicButtonIcon = music.icon->weak();
    c.musicButtonState = music.state->weak();

    // One button of the right column: its object name, its label key and the controller method it
    // runs.
    struct Entry {
        const char* name;
        const char* key;
        void (SettingsSceneController::*handler)();
    };
    const Entry entries[] = {
        {"OnHelpButtonClicked", "SETTINGS_HELP", &SettingsSceneController::OnHelpButtonClicked},
        {"OnPrivacyPolicyButtonClicked", "SETTINGS_PRIVACY",
         &SettingsSceneController::OnPrivacyPolicyButtonClicked},
        {"OnUserAgreementButtonClicked", "SETTINGS_USER_AGREEMENT",
         &SettingsSceneController::OnUserAgreementButtonClicked},
        {"OnCorvaxSiteButtonClicked", "SETTINGS_MAKER_SITE",
         &SettingsSceneController::OnCorvaxSiteButtonClicked},
    };
    // Centres fall at 200, 55, -90 and -235. A step of 145 with a height of 120 leaves gaps of 25.
    float y = 200;
    for (const Entry& entry : entries) {
        // The method pointer is copied into the lambda, since the table is gone by the time a
        // button is clicked.
        KeyButton(
            window, entry.name, entry.key, {kRightColumn, y}, {560, 120},
            Call(h, [handler = entry.handler](SettingsSceneController& s) { (s.*handler)(); }));
        y -= 145;
    }
    c.settingsMain = window.weak();
    BuildLanguageChooser(canvas, window, c, h);
}

// The maker's site: a word to the grown-up before the gate.
void BuildMakerSiteWindow(engine::GameObject& canvas, SettingsSceneController& c, Handle h) {
    auto& window = SceneKit::Image(canvas, "settingsParentalGate", "Sprites/UI/PopupWindow",
                                   kWindowPosition, {1300, 780})
                       .gameObject();
    window.AddComponent<SettingsParentalGateController>();
    FittedLabel(window, "Heading", "SETTINGS_MAKER_HEAD", {0, 280}, {1100, 110}, 64);
    PopupKit::ReadableFace(
        FittedLabel(window, "Text", "SETTINGS_MAKER_TEXT", {0, 50}, {1100, 280}, 44));
    KeyButton(window, "OnCorvaxSiteCloseButtonClicked", "BUTTON_CLOSE", {-290, -250}, {520, 120},
              Call(h, [](SettingsSceneController& s) { s.OnCorvaxSiteCloseButtonClicked(); }));
    KeyButton(window, "GotoCorvaxWebsite", "SETTINGS_MAKER_BUTTON", {290, -250}, {520, 120},
              Call(h, [](SettingsSceneController& s) { s.GotoCorvaxWebsite(); }));
    window.SetActive(false);
    // Both fields point to the same window: the controller opens and closes it as parentalGate,
    // while HideAllWindows reaches it as settingsCorvaxSite.
    c.parentalGate = window.weak();
    c.settingsCorvaxSite = window.weak();
}

}  // namespace

void BuildSettingsScene(engine::Engine& engine) {
    // First, so the state keeper exists before anything else of the scene wakes.
    engine.CreateObject("Loader").AddComponent<Loader>();
    auto& controller =
        engine.CreateObject("SettingsSceneController").AddComponent<SettingsSceneController>();
    // Callbacks hold this weak reference, so they do not own the controller.
    const Handle handle = engine::WeakRef(&controller);

    auto& canvas = SceneKit::Canvas(engine, "SettingsCanvas");
    SceneKit::Panel(canvas, "Background", "Sprites/MainMenu/MainMenuBackground");
    BuildMainWindow(canvas, controller, handle);
    BuildHelpWindow(canvas, controller);
    BuildLegalWindows(canvas, controller);
    BuildMakerSiteWindow(canvas, controller, handle);
    // Created after the windows, so it lies over them. One button serves them all, as the
    // controller's state decides where it leads.
    SceneKit::AddTooltip(
        SceneKit::Button(canvas, "OnBackButtonClicked", "Sprites/PlayMenu/PlayMenu_BackButton",
                         {-860, 470}, {140, 120},
                         Call(handle, [](SettingsSceneController& s) { s.OnBackButtonClicked(); }))
            .gameObject(),
        "TOOLTIP_BACK");
    // The language menu goes over everything else.
    if (engine::GameObject* menu = controller.languagesMenu.get()) menu->SetAsLastSibling();
}

}  // namespace kelvan
