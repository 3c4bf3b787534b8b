/*
 * Builds the help window, hidden at first, and hands its parts to the controller as weak
 * references. The window has two tabs above one scroll area. Its text, spacer and picture rows are
 * not made here: the controller gets four row functions as templates, and each call adds one new
 * row to the panel it is given. A trigger zone over the top of the scroll area carries the
 * collider that is tied to the controller and the panel.
 */
#include <string>

#include "app/Constants.h"
#include "app/PopupLayout.h"
#include "app/SceneKit.h"
#include "engine/Engine.h"
#include "engine/WeakObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "settings/SettingsCollider.h"
#include "settings/SettingsSceneController.h"
#include "settings/SettingsSceneParts.h"
#include "settings/VerticalStack.h"

namespace kelvan::SettingsParts {

namespace {

using engine::Vector2;

// The row is returned inactive and with empty text, so whoever calls a template has to fill it and
// switch it on. The requested font size is also the upper limit of the automatic sizing.
engine::GameObject& TextRow(engine::GameObject& panel, float height, float fontSize,
                            engine::Text::Alignment alignment) {
    engine::Text& label = SceneKit::Label(panel, "Row", "", {0, 0}, {kRowWidth, height}, fontSize);
    label.alignment = alignment;
    label.enableAutoSizing = true;
    label.fontSizeMax = fontSize;
    label.gameObject().SetActive(false);
    return label.gameObject();
}

engine::GameObject& HeaderRow(engine::GameObject& panel) {
    return TextRow(panel, 90, 56, engine::Text::Alignment::MiddleLeft);
}

// The answers are read, not glanced at: the popups' plain face, in sentence case.
engine::GameObject& ItemRow(engine::GameObject& panel) {
    engine::GameObject& row = TextRow(panel, 60, 40, engine::Text::Alignment::MiddleLeft);
    PopupKit::ReadableFace(*row.GetComponent<engine::Text>());
    // The minimum equals the height the row was made with, so a one-line answer keeps its 60
    // units.
    row.AddComponent<FitHeightToText>().minHeight = 60;
    return row;
}

engine::GameObject& SpacerRow(engine::GameObject& panel) {
    return TextRow(panel, 24, 24, engine::Text::Alignment::MiddleLeft);
}

engine::GameObject& PictureRow(engine::GameObject& panel) {
    auto& image = SceneKit::Image(panel, "Picture", "", {0, 0}, {800, 450});
    image.raycastTarget = false;
    image.gameObject().SetActive(false);
    return image.gameObject();
}

}  // namespace

void BuildHelpWindow(engine::GameObject& canvas, SettingsSceneController& c) {
    const Handle h = engine::WeakRef(&c);
    auto& window = Window(canvas, "settingsHelp", false);
    // The tabs are 500 wide and centred at -270 and 270, which leaves a gap of 40 between them.
    auto& troubleshooting =
        KeyButton(window, "OnTroubleshootingButtonClicked", "SETTINGS_HELP_TROUBLESHOOTING",
                  {-270, 355}, {500, 110},
                  Call(h, [](SettingsSceneController& s) { s.OnTroubleshootingButtonClicked(); }));
    auto& about =
        KeyButton(window, "OnAboutButtonClicked", "SETTINGS_HELP_ABOUT", {270, 355}, {500, 110},
                  Call(h, [](SettingsSceneController& s) { s.OnAboutButtonClicked(); }));
    c.settingsHelpTroubleshootingButton = troubleshooting.gameObject().weak();
    c.settingsHelpAboutButton = about.gameObject().weak();

    engine::GameObject& panel =
        ScrollArea(window, "settingsTroubleshootingText", "troubleshootingPanel");
    // ScrollArea returns the content, so the visible area has to be reached as its parent. The
    // area is what gets hidden; the panel inside keeps its own active flag.
    engine::GameObject& area = *panel.parent();
    area.SetActive(false);
    c.settingsTroubleshootingText = area.weak();
    c.troubleshootingPanel = panel.weak();
    c.troubleshootingSectionTemplate = &HeaderRow;
    c.troubleshootingItemTemplate = &ItemRow;
    c.lineSpacerTemplate = &SpacerRow;
    c.uiImageTemplate = &PictureRow;

    // This button shares its handler with the troubleshooting tab, so both lead to the same place.
    auto& end = KeyButton(
        panel, "OnTroubleshootingButtonClicked", "SETTINGS_BACK_TO_TOP", {0, 0}, {520, 110},
        Call(h, [](SettingsSceneController& s) { s.OnTroubleshootingButtonClicked(); }));
    c.helpEnd = end.gameObject().weak();

    // The band at the top of the help view that the section headers pass through.
    auto& zone = window.engine().CreateObject("settingsCollider", &area);
    // The zone is a child of the area, not of the panel, so it stays in place while the rows move
    // through it. Anchor and pivot at the top edge make its 140 units reach downwards from there.
    auto& rect = zone.rectTransform();
    rect.anchorMin = rect.anchorMax = {0.5f, 1};
    rect.pivot = {0.5f, 1};
    rect.sizeDelta = {kScrollAreaSize.x, 140};
    auto& collider = zone.AddComponent<SettingsCollider>();
    collider.controllerObject = c.gameObject().weak();
    collider.panel = panel.weak();
    c.settingsHelp = window.weak();
}

}  // namespace kelvan::SettingsParts
