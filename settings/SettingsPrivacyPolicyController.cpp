/*
 * Drives a scrolled legal window: enabling it resets the scroll position, and a section's more
 * button swaps which agreement text is expanded. That press only toggles objects and records the
 * scroll position. Update then lays the content out frame by frame until the new section's height
 * repeats, and corrects the scroll position once. isTextLocalized links the two: false while a new
 * section is settling, true once it has.
 */
#include "settings/SettingsPrivacyPolicyController.h"

#include "app/GameManager.h"
#include "audio/PlayClip.h"
#include "engine/Engine.h"
#include "engine/WeakObject.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "settings/GateHandoff.h"
#include "settings/LegalLinks.h"
#include "settings/VerticalStack.h"

namespace kelvan {

namespace {

engine::Text* LabelOf(const engine::Weak<engine::GameObject>& object) {
    engine::GameObject* o = object.get();
    return o ? o->GetComponentInChildren<engine::Text>(true) : nullptr;
}

float HeightOf(const engine::Weak<engine::GameObject>& object) {
    const engine::GameObject* o = object.get();
    return o ? o->rectTransform().sizeDelta.y : 0.0f;
}

}  // namespace

void SettingsPrivacyPolicyController::OnEnable() {
    if (engine::ScrollRect* scroll = Scroll()) {
        // Inertia goes off and movement stops before the panel returns to its top, so speed left
        // from an earlier scroll cannot carry it away again.
        scroll->inertia = false;
        scroll->StopMovement();
    }
    if (engine::GameObject* content = panel.get()) content->rectTransform().anchoredPosition = {};
    StartRoutine("TurnInertiaOnLater", TurnInertiaOnLater());
    engine::SetActive(settingsPrivacyPolicyWindow, true);
}

engine::Routine SettingsPrivacyPolicyController::TurnInertiaOnLater() {
    co_await engine::Seconds{INERTIA_DELAY_SEC};
    if (engine::ScrollRect* scroll = Scroll()) scroll->inertia = true;
}

engine::ScrollRect* SettingsPrivacyPolicyController::Scroll() const {
    engine::GameObject* area = privacyPolicyText_GridLayout.get();
    return area ? area->GetComponent<engine::ScrollRect>() : nullptr;
}

void SettingsPrivacyPolicyController::OnMoreButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_Popup);
    if (GameManager* game = GameManager::Instance()) game->doOpenPrivacyPolicyWebsite = true;
    // The more button leads to the whole privacy document online.
    GameManager* game = GameManager::Instance();
    const std::string base = engine().settings().GetString(LegalLinks::BASE_ADDRESS_SETTING);
    const auto address = LegalLinks::Address(base, game ? game->GetWebsiteLanguageCode() : "en-us",
                                             LegalLinks::PRIVACY_DOCUMENT);
    // A missing address is passed on as an empty string, so the gate helper is called in either
    // case.
    OpenThroughParentalGate(engine(), address.value_or(std::string()));
}

void SettingsPrivacyPolicyController::OnUserAgreementMoreButtonClicked(int section) {
    if (section < 0 || section >= NUM_USER_AGREEMENT_SECTIONS) return;
    // Only a section further down needs the correction, because the text that collapses lies above
    // it. Going from 2 to 5 records the scroll position; going from 5 to 2 does not.
    if (sectionDisplayed < section) {
        if (engine::GameObject* content = panel.get())
            yPosWhenMoreClicked = content->rectTransform().anchoredPosition.y;
        doNeedToUpdatePosition = true;
    } else {
        doNeedToUpdatePosition = false;
    }
    sectionDisplayed = section;
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    // Everything collapses first, so one text at most is open, and the open one has no more
    // button.
    for (int i = 0; i < NUM_USER_AGREEMENT_SECTIONS; ++i) {
        engine::SetActive(userAgreementText[i], false);
        engine::SetActive(userAgreementTextSpacer[i], false);
        engine::SetActive(userAgreementMoreButton[i], true);
    }
    engine::SetActive(userAgreementText[section], true);
    engine::SetActive(userAgreementTextSpacer[section], true);
    engine::SetActive(userAgreementMoreButton[section], false);
    // No measured height equals -1, so the first reading cannot pass as settled.
    previousFrameHeight = -1.0f;
    isTextLocalized = false;
}

void SettingsPrivacyPolicyController::Update(float) {
    if (isTextLocalized || sectionDisplayed == 0) return;
    const engine::Text* label = LabelOf(userAgreementText[sectionDisplayed]);
    // A section that still shows its key has not started yet.
    if (label && label->text.find("USER_AG_") != std::string::npos) return;
    if (engine::GameObject* content = panel.get())
        if (auto* stack = content->GetComponent<VerticalStack>()) stack->Layout();
    const float height = HeightOf(userAgreementText[sectionDisplayed]);
    // Two equal readings in a row mean the layout has settled: with 0, 840, 840 the third frame
    // goes on.
    if (height != previousFrameHeight) {
        previousFrameHeight = height;
        return;
    }
    isTextLocalized = true;
    // Closing the section above shortened the content, so the offset drops by that height: 1500
    // with a closed section of 600 becomes 900.
    if (doNeedToUpdatePosition)
        if (engine::GameObject* content = panel.get())
            content->rectTransform().anchoredPosition.y =
                yPosWhenMoreClicked - heightOfDisplayedSection;
    // Stored last, because the correction above still needs the height of the section that closed.
    heightOfDisplayedSection = height;
}

}  // namespace kelvan
