/*
 * Builds the privacy policy and user agreement windows, both hidden at first. LegalWindow makes
 * the shared frame of heading, scroll area and SettingsPrivacyPolicyController, and each builder
 * then fills the panel with texts and buttons. Buttons reach that window's own controller through
 * a weak handle, while the scene controller only receives the finished windows. The agreement also
 * gets a link handler on its panel and a fixed reading line, which its scrolling to anchors
 * measures against.
 */
#include <string>

#include "app/PopupLayout.h"
#include "app/SceneKit.h"
#include "engine/Engine.h"
#include "engine/WeakObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "settings/SettingsPrivacyPolicyController.h"
#include "settings/SettingsPrivacyPolicyLinkHandler.h"
#include "settings/SettingsSceneController.h"
#include "settings/SettingsSceneParts.h"
#include "settings/SettingsUserAgreementLinkHandler.h"
#include "settings/VerticalStack.h"

namespace kelvan::SettingsParts {

namespace {

using engine::Vector2;
using Legal = engine::Weak<SettingsPrivacyPolicyController>;

// The user-agreement sections that open one at a time below the two text parts.
constexpr int kFirstMoreSection = 1;
// The section number is used in the object names, in the text keys and as the index into the
// controller's three section members, so those must accept 1 to 3.
constexpr int kLastMoreSection = 3;

// A long text of the legal windows: as tall as its text, its links pressable.
engine::Text& LegalText(engine::GameObject& panel, std::string name, std::string key) {
    engine::Text& label =
        SceneKit::Label(panel, std::move(name), std::move(key), {0, 0}, {kRowWidth, 100}, 38);
    label.alignment = engine::Text::Alignment::MiddleLeft;
    // A parent reads these through: the popups' plain face, in sentence case.
    PopupKit::ReadableFace(label);
    // Presses on links need the text itself to receive pointer events.
    label.raycastTarget = true;
    label.gameObject().AddComponent<FitHeightToText>().minHeight = 100;
    return label;
}

// Returns the window and sets both output parameters, which callers may pass in as null. The
// controller and the panel belong to the window's objects; the pointers are only for use while
// building.
engine::GameObject& LegalWindow(engine::GameObject& canvas, std::string name,
                                const std::string& headingKey,
                                SettingsPrivacyPolicyController*& controller,
                                engine::GameObject*& panel) {
    auto& window = Window(canvas, std::move(name), false);
    FittedLabel(window, "Heading", headingKey, {0, 355}, {1300, 110}, 64);
    // The name is read back from the window because the parameter was moved from above. For
    // "settingsPrivacyPolicy" the children become "settingsPrivacyPolicyScrollArea" and
    // "settingsPrivacyPolicyPanel".
    panel = &ScrollArea(window, window.name() + "ScrollArea", window.name() + "Panel");
    controller = &window.AddComponent<SettingsPrivacyPolicyController>();
    controller->settingsPrivacyPolicyWindow = window.weak();
    controller->panel = panel->weak();
    controller->privacyPolicyText_GridLayout = panel->parent()->weak();
    return window;
}

void BuildPrivacyWindow(engine::GameObject& canvas, SettingsSceneController& c) {
    SettingsPrivacyPolicyController* legal = nullptr;
    engine::GameObject* panel = nullptr;
    auto& window = LegalWindow(canvas, "settingsPrivacyPolicy", "PRIVACY_HEAD", legal, panel);
    engine::Text& text = LegalText(*panel, "privacyPolicyText", "PRIVACY_TEXT");
    // Here the link handler sits on the text itself; the user agreement has one handler on the
    // panel for both of its parts.
    text.gameObject().AddComponent<SettingsPrivacyPolicyLinkHandler>();
    // The button keeps a weak handle instead of the raw pointer, so a press after the controller
    // is gone does nothing.
    const Legal handle = engine::WeakRef(legal);
    KeyButton(*panel, "OnMoreButtonClicked", "PRIVACY_MORE", {0, 0}, {900, 110}, [handle] {
        if (SettingsPrivacyPolicyController* l = handle.get()) l->OnMoreButtonClicked();
    });
    c.settingsPrivacyPolicy = window.weak();
}

void BuildUserAgreementWindow(engine::GameObject& canvas, SettingsSceneController& c) {
    SettingsPrivacyPolicyController* legal = nullptr;
    engine::GameObject* panel = nullptr;
    auto& window = LegalWindow(canvas, "settingsUserAgreement", "USER_AG_HEAD", legal, panel);
    engine::Text& part1 = LegalText(*panel, "userAgreementTextPart1", "USER_AG_PART1");
    engine::Text& part2 = LegalText(*panel, "userAgreementTextPart2", "USER_AG_PART2");
    const Legal handle = engine::WeakRef(legal);
    // Each round adds a button, a text and a spacer with the same number. Text and spacer start
    // hidden and only the button shows; a press passes the section number to the controller.
    for (int section = kFirstMoreSection; section <= kLastMoreSection; ++section) {
        const std::string number = std::to_string(section);
        auto& more =
            KeyButton(*panel, "OnUserAgreementMoreButtonClicked" + number,
                      "USER_AG_MORE_BUTTON_" + number, {0, 0}, {900, 110}, [handle, section] {
                          if (SettingsPrivacyPolicyController* l = handle.get())
                              l->OnUserAgreementMoreButtonClicked(section);
                      });
        engine::Text& text =
            LegalText(*panel, "userAgreementText" + number, "USER_AG_MORE_" + number);
        // LegalText switched pointer events on. They go off again here, since the link handler
        // looks for links in the two main parts only.
        text.raycastTarget = false;
        auto& spacer = panel->engine().CreateObject("userAgreementTextSpacer" + number, panel);
        spacer.rectTransform().sizeDelta = {kRowWidth, 30};
        text.gameObject().SetActive(false);
        spacer.SetActive(false);
        legal->userAgreementMoreButton[section] = more.gameObject().weak();
        legal->userAgreementText[section] = text.gameObject().weak();
        legal->userAgreementTextSpacer[section] = spacer.weak();
    }

    // The handler's Awake reads both text objects and the reading line once, so all three fields
    // must be set before it runs.
    auto& links = panel->AddComponent<SettingsUserAgreementLinkHandler>();
    links.panel = panel->weak();
    links.textPart1Object = part1.gameObject().weak();
    links.textPart2Object = part2.gameObject().weak();
    // The reading line: a little below the top of the text's view.
    engine::GameObject& area = *panel->parent();
    // As a child of the area the line stays still while the panel scrolls behind it. It sits 70
    // units below the top edge.
    auto& line = area.engine().CreateObject("readingLine", &area);
    line.rectTransform().anchorMin = line.rectTransform().anchorMax = {0.5f, 1};
    line.rectTransform().anchoredPosition = {0, -70};
    line.rectTransform().sizeDelta = {10, 10};
    links.collisionTarget = line.weak();
    c.settingsUserAgreement = window.weak();
}

}  // namespace

// Both windows are children of the same canvas and independent of each other; each builder stores
// its own window in the controller.
void BuildLegalWindows(engine::GameObject& canvas, SettingsSceneController& c) {
    BuildPrivacyWindow(canvas, c);
    BuildUserAgreementWindow(canvas, c);
}

}  // namespace kelvan::SettingsParts
