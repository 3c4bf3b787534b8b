/*
 * Drives the objects of the privacy screen: switches the view on and off, sets its texts and swaps
 * the full-policy button for a note when there is no address. Start connects the buttons: Back
 * hides the view directly, while the full-policy press goes to the service in the registry. The
 * pointers are filled in by the canvas builder, and a null one is skipped.
 */
#include "core/privacy/UIPrivacy.h"

#include "core/ServiceRegistry.h"
#include "core/privacy/IPrivacyUIService.h"
#include "core/utils/UITextAutoSizer.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Corvax::Core::Privacy {

const char* const UIPrivacy::DEFAULT_USA_POLICY =
    "We respect your privacy. This app does not ask for your name, e-mail address or location, "
    "and it does not show advertising. It counts which screens and games are used, without "
    "anything that names you, your device or your toy, so that we can make it better.\n"
    "Questions? Write to the Kelvan privacy team through the address in the full policy.";

void UIPrivacy::Start() {
    if (buttonBack) (void)buttonBack->onClick.Subscribe([this] { Hide(); });
    if (buttonFullPolicy)
        (void)buttonFullPolicy->onClick.Subscribe([] {
            // Looked up at each press: the service holds the address, not the view.
            if (auto* service = ServiceRegistry::instance().GetService<IPrivacyUIService>())
                service->OpenPolicyUrl();
        });
}

void UIPrivacy::Show() {
    gameObject().SetActive(true);
}

void UIPrivacy::Hide() {
    gameObject().SetActive(false);
}

void UIPrivacy::SetPolicyText(const std::string& policy, const std::string& urlButtonLabel,
                              const std::string&) {
    if (textShortPolicy) {
        textShortPolicy->text = policy;
        // Has to follow the assignment above, so that the layout is worked out from the new
        // wording.
        if (auto* sizer = textShortPolicy->GetComponent<Corvax::Utils::UI::UITextAutoSizer>())
            sizer->UpdateLayout();
    }
    if (textFillPolicy) textFillPolicy->text = urlButtonLabel;
    // A view that has started keeps its button without a handler; one that has not gets it at
    // its start.
    if (buttonFullPolicy) buttonFullPolicy->onClick.UnsubscribeAll();
}

void UIPrivacy::SetHasAddress(bool hasAddress) {
    // BuildPrivacy gives both the same place and size, so exactly one of them may be active at a
    // time.
    if (buttonFullPolicy) buttonFullPolicy->gameObject().SetActive(hasAddress);
    if (noAddressNote) noAddressNote->SetActive(!hasAddress);
}

}  // namespace Corvax::Core::Privacy
