#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/BaseUIService.h"
#include "core/ageverification/IAgeVerificationUIService.h"
#include "engine/Weak.h"

namespace Corvax::Core::AgeVerification {

class UIAgeVerification;

// The age check: owns the canvas "Canvas_AgeVerification", accepts a date of birth old enough
// and otherwise locks the check for six hours.
class AgeVerifcationUIService : public BaseUIService, public IAgeVerificationUIService {
  public:
    static constexpr std::string_view ServiceId = "ageVerification";
    static constexpr const char* DEFAULT_RESOURCE_NAME = "Canvas_AgeVerification";

    AgeVerifcationUIService();

    void ShowUI(bool useApplicationAgeAsStart) override;
    void HideUI() override;
    void Init(std::string uiResourceName) override {
        BaseUIService::Init(std::move(uiResourceName));
    }
    void Dismiss() override;
    // Accepts the date on the wheels when old enough, else starts the lock-out.
    void OnDoneClick() override;
    void OnCancelClick() override;
    void SetOnDoneCallback(std::function<void()> callback) override {
        BaseUIService::SetOnDoneCallback(std::move(callback));
    }
    void SetOnCancelCallback(std::function<void()> callback) override {
        _onCanacelCallback = std::move(callback);
    }
    void SetMinimumAge(int minAge) override { _minimumAge = minAge; }

    std::string GetDefaultResourceName() override { return DEFAULT_RESOURCE_NAME; }
    int minimumAge() const { return _minimumAge; }
    UIAgeVerification* view() const;

  protected:
    void CreateUI() override;

  private:
    engine::Weak<engine::Component> _uiAgeVerification;
    std::function<void()> _onCanacelCallback;
    int _minimumAge = 13;
};

}  // namespace Corvax::Core::AgeVerification
