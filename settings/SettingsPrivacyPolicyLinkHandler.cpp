/*
 * Turns a click on the label into a link id and acts on it. The click position is tested against
 * the label's links; the id then either moves the parent panel to its top or becomes an anchor
 * that is joined with the base address and the website language and handed to the parental gate.
 * Awake has to run first, since it caches the label and the panel.
 */
#include "settings/SettingsPrivacyPolicyLinkHandler.h"

#include "app/GameManager.h"
#include "audio/PlayClip.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/WeakObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLinks.h"
#include "settings/GateHandoff.h"
#include "settings/LegalLinks.h"

namespace kelvan {

void SettingsPrivacyPolicyLinkHandler::Awake() {
    label_ = engine::WeakRef(GetComponent<engine::Text>());
    panel_ = engine::WeakRef(gameObject().parent());
}

void SettingsPrivacyPolicyLinkHandler::OnPointerClick(const engine::PointerEventData& event) {
    const engine::Text* label = label_.get();
    if (!label) return;
    const int link = engine::FindIntersectingLink(*label, event.position);
    // A negative index means that no link was hit, so a press on plain text makes no sound.
    if (link < 0) return;
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    FollowLink(engine::LinkId(*label, link));
}

void SettingsPrivacyPolicyLinkHandler::FollowLink(const std::string& linkId) {
    if (linkId == LegalLinks::BACK_TO_TOP) {
        if (engine::GameObject* panel = panel_.get())
            panel->rectTransform().anchoredPosition = {0, 0};
        return;
    }
    const auto anchor = LegalLinks::PrivacyAnchor(linkId);
    // An unknown id ends here, so it never reaches the gate.
    if (!anchor) {
        engine::Debug::LogError(
            "Error: link " + linkId +
            " is not handled in SettingsPrivacyPolicyLinkHandler/OnPointerClick");
        return;
    }
    GameManager* game = GameManager::Instance();
    const std::string base = engine().settings().GetString(LegalLinks::BASE_ADDRESS_SETTING);
    const auto address = LegalLinks::Address(base, game ? game->GetWebsiteLanguageCode() : "en-us",
                                             LegalLinks::PRIVACY_DOCUMENT, *anchor);
    // A bad base address is only logged; the gate is still called, with an empty string.
    if (!address)
        engine::Debug::LogWarning("The legal documents' address (" +
                                  std::string(LegalLinks::BASE_ADDRESS_SETTING) +
                                  ") is not set to an http(s) address ending with '/'.");
    OpenThroughParentalGate(engine(), address.value_or(std::string()));
}

}  // namespace kelvan
