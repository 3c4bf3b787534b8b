#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/BaseUIService.h"
#include "core/privacy/IPrivacyUIService.h"
#include "engine/Weak.h"

namespace Corvax::Core::Privacy {

class UIPrivacy;

// The privacy screen: owns the canvas "Canvas_Privacy" and the full policy's address, which it
// opens in the browser, after an age check of 18 when asked to.
class PrivacyUIService : public BaseUIService, public IPrivacyUIService {
  public:
    static constexpr std::string_view ServiceId = "privacy ui";
    static constexpr const char* DEFAULT_RESOURCE_NAME = "Canvas_Privacy";
    // Appended to the legal-documents site's address.
    static constexpr const char* USA_POLICY_PATH = "/en-us/legal/mobile_app_privacy";
    static constexpr int POLICY_MINIMUM_AGE = 18;

    // The legal-documents site's address as the app's settings hold it; empty when none is set.
    using AddressSource = std::function<std::string()>;
    static void SetLegalDocumentsAddress(engine::Engine& engine, AddressSource source);
    // The full policy's default address, or empty when no site address is set.
    static std::string DEFAULT_USA_URL();

    PrivacyUIService();

    void ShowUI() override;
    void HideUI() override;
    void Init(std::string uiResourceName) override {
        BaseUIService::Init(std::move(uiResourceName));
    }
    void Dismiss() override;
    void OnDoneClick() override;
    void SetOnDoneCallback(std::function<void()> callback) override {
        BaseUIService::SetOnDoneCallback(std::move(callback));
    }
    void SetPolicy(const std::string& shortPolicy, const std::string& urlButtonLabel,
                   const std::string& urlPolicy, bool confirmAgeOnUrlClick) override;
    std::string GetDefualtPolicyURl() override { return DEFAULT_USA_URL(); }
    // Opens nothing, and logs so, while the address is empty.
    void OpenPolicyUrl() override;
    void SetConfirmAgeOnUrlClick(bool flag) override { _confirmAgeOnUrlClick = flag; }
    bool GetConfirmAgeOnUrlClick() override { return _confirmAgeOnUrlClick; }

    std::string GetDefaultResourceName() override { return DEFAULT_RESOURCE_NAME; }
    const std::string& policyUrl() const { return _urlPolicy; }
    UIPrivacy* view() const;

  protected:
    void CreateUI() override;

  private:
    void OpenInBrowser(const std::string& url) const;

    engine::Weak<engine::Component> _uiPrivacy;
    bool _confirmAgeOnUrlClick = true;
    std::string _urlPolicy;
};

}  // namespace Corvax::Core::Privacy
