#pragma once

#include <functional>
#include <string>

namespace Corvax::Core::Privacy {

// The privacy screen as other code sees it: a short policy and a way to the full one.
class IPrivacyUIService {
  public:
    virtual ~IPrivacyUIService() = default;
    virtual void ShowUI() = 0;
    virtual void HideUI() = 0;
    virtual void Init(std::string uiResourceName) = 0;
    virtual void Dismiss() = 0;
    virtual void OnDoneClick() = 0;
    virtual void SetOnDoneCallback(std::function<void()> callback) = 0;
    virtual void SetPolicy(const std::string& shortPolicy, const std::string& urlButtonLabel,
                           const std::string& urlPolicy, bool confirmAgeOnUrlClick) = 0;
    virtual std::string GetDefualtPolicyURl() = 0;
    virtual void OpenPolicyUrl() = 0;
    virtual void SetConfirmAgeOnUrlClick(bool flag) = 0;
    virtual bool GetConfirmAgeOnUrlClick() = 0;
};

}  // namespace Corvax::Core::Privacy
