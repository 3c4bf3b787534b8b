/*
 * Shows and hides the privacy screen and opens the full policy in the platform's browser, behind
 * an age check when that is asked for. The site's address comes from a source kept per engine,
 * with a fixed path appended. The view is held weakly and looked up when CreateUI runs, so the
 * methods test view() before using it. ShowUI and OpenPolicyUrl look up the default again while
 * the policy address is empty.
 */
#include "core/privacy/PrivacyUIService.h"

#include "core/ServiceRegistry.h"
#include "core/ageverification/IAgeVerificationUIService.h"
#include "core/privacy/UIPrivacy.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "platform/Browser.h"

namespace Corvax::Core::Privacy {

namespace {

struct LegalAddress {
    PrivacyUIService::AddressSource source;
};

}  // namespace

void PrivacyUIService::SetLegalDocumentsAddress(engine::Engine& engine, AddressSource source) {
    // A second call replaces the source. DEFAULT_USA_URL asks it afresh each time, so the setting
    // behind it may change later.
    engine.ClassWide<LegalAddress>().source = std::move(source);
}

std::string PrivacyUIService::DEFAULT_USA_URL() {
    engine::Engine* current = engine::Engine::Current();
    if (!current) return {};
    const AddressSource& source = current->ClassWide<LegalAddress>().source;
    // Calling an empty std::function would throw, so an unset source counts as no address.
    std::string base = source ? source() : std::string();
    if (base.empty()) return {};
    // USA_POLICY_PATH starts with a slash, so a site address ending in "/" or "//" still gives a
    // single slash at the join.
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + USA_POLICY_PATH;
}

PrivacyUIService::PrivacyUIService() : _urlPolicy(DEFAULT_USA_URL()) {
    SetUIResourceName(DEFAULT_RESOURCE_NAME);
}

UIPrivacy* PrivacyUIService::view() const {
    // The handle is typed to Component; the cast holds because CreateUI stores only a UIPrivacy in
    // it.
    return static_cast<UIPrivacy*>(_uiPrivacy.get());
}

void PrivacyUIService::ShowUI() {
    if (!view()) Init(_uiResourcesName);
    if (UIPrivacy* shown = view()) {
        // The address setting may have been given after this service was made.
        if (_urlPolicy.empty()) _urlPolicy = DEFAULT_USA_URL();
        shown->SetHasAddress(!_urlPolicy.empty());
        shown->Show();
    }
}

void PrivacyUIService::HideUI() {
    if (UIPrivacy* shown = view()) shown->Hide();
}

void PrivacyUIService::CreateUI() {
    BaseUIService::CreateUI();
    // Dropped before the search, so that a canvas without a UIPrivacy leaves view() null instead
    // of naming an earlier view.
    _uiPrivacy.reset();
    engine::GameObject* made = canvas();
    if (!made) return;
    if (auto* found = made->GetComponentInChildren<UIPrivacy>(true)) {
        _uiPrivacy = found->weak();
        found->Hide();
    }
}

void PrivacyUIService::Dismiss() {
    BaseUIService::Dismiss();
    _uiPrivacy.reset();
}

void PrivacyUIService::OnDoneClick() {
    HideUI();
    BaseUIService::OnDoneClick();
}

void PrivacyUIService::SetPolicy(const std::string& shortPolicy, const std::string& urlButtonLabel,
                                 const std::string& urlPolicy, bool confirmAgeOnUrlClick) {
    // The address and flag are kept with or without a view. An empty urlPolicy hides the button
    // for now, but the next ShowUI tries the default address in its place.
    _urlPolicy = urlPolicy;
    _confirmAgeOnUrlClick = confirmAgeOnUrlClick;
    if (UIPrivacy* shown = view()) {
        shown->SetPolicyText(shortPolicy, urlButtonLabel, urlPolicy);
        shown->SetHasAddress(!_urlPolicy.empty());
    }
}

void PrivacyUIService::OpenInBrowser(const std::string& url) const {
    if (url.empty()) {
        engine::Debug::LogWarning(
            "The privacy policy has no address: set the legal-documents site address first.");
        return;
    }
    engine::Engine* current = engine::Engine::Current();
    platform::Browser* browser = current ? current->platform().Get<platform::Browser>() : nullptr;
    // No current engine, no browser and a refused opening all end in this one error.
    if (!browser || !browser->OpenURL(url))
        engine::Debug::LogError("The privacy policy could not be opened in a browser.");
}

void PrivacyUIService::OpenPolicyUrl() {
    if (_urlPolicy.empty()) _urlPolicy = DEFAULT_USA_URL();
    if (_urlPolicy.empty()) {
        // Called with the empty address for its warning alone, and before any age check is shown.
        OpenInBrowser(_urlPolicy);
        return;
    }
    if (!_confirmAgeOnUrlClick) {
        OpenInBrowser(_urlPolicy);
        return;
    }
    auto* ageCheck =
        ServiceRegistry::instance().GetService<AgeVerification::IAgeVerificationUIService>();
    if (!ageCheck) {
        engine::Debug::LogError(
            "The privacy policy needs the age check, and no age-verification service is "
            "registered: register it or turn the age confirmation off.");
        return;
    }
    ageCheck->SetMinimumAge(POLICY_MINIMUM_AGE);
    // Each call adds one more opening, as done callbacks accumulate.
    const std::string url = _urlPolicy;
    // url is captured as a copy, so a later SetPolicy does not change what this opening shows.
    ageCheck->SetOnDoneCallback([this, url] { OpenInBrowser(url); });
    ageCheck->ShowUI(false);
}

}  // namespace Corvax::Core::Privacy
