#pragma once

#include <functional>
#include <string>

namespace Corvax::Core::AgeVerification {

// The age check as other services see it: show it, hide it, and hear how it ended.
class IAgeVerificationUIService {
  public:
    virtual ~IAgeVerificationUIService() = default;
    virtual void ShowUI(bool useApplicationAgeAsStart) = 0;
    virtual void HideUI() = 0;
    virtual void Init(std::string uiResourceName) = 0;
    virtual void Dismiss() = 0;
    virtual void OnDoneClick() = 0;
    virtual void OnCancelClick() = 0;
    virtual void SetOnDoneCallback(std::function<void()> callback) = 0;
    virtual void SetOnCancelCallback(std::function<void()> callback) = 0;
    virtual void SetMinimumAge(int minAge) = 0;
};

}  // namespace Corvax::Core::AgeVerification
