#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "engine/Component.h"
#include "engine/Weak.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace Corvax::Core::AgeVerification {

class IAgeVerificationUIService;
class UIParentalControlWheel;

// The age check's view: three wheels for year, month and day, Done and Cancel, and the
// under-age warning.
class UIAgeVerification : public engine::Component {
  public:
    static constexpr int YEAR_SPREAD_PAST = 120;
    static constexpr int YEAR_SPREAD_FUTURE = 20;

    engine::Button* buttonDone = nullptr;
    engine::Button* buttonCancel = nullptr;
    UIParentalControlWheel* uiWheelYear = nullptr;
    UIParentalControlWheel* uiWheelMonth = nullptr;
    UIParentalControlWheel* uiWheelDay = nullptr;
    engine::GameObject* textAgeWarning = nullptr;
    bool fadeOutNonSelectedValuesOnWheelStop = false;
    float fadeOutNonSelectedValuesSpeed = 3.0f;
    bool showMonthNames = true;
    bool hasBeenInit = false;
    // The twelve full month names of the current language, January first.
    std::function<std::vector<std::string>()> monthNames;

    virtual void Show(bool useApplicationAgeAsStart);
    virtual void Hide();
    virtual void ShowInvalidAgeWarning();
    // Nothing here; a view that explains the wait overrides it.
    virtual void ShowLockOutTimerWarning() {}

    // Fills the wheels, once.
    void Init();
    void SetStartingAge(bool useApplicationAgeAsStart);
    void SetDate(DateTime date);
    // The date on the wheels, at midnight.
    DateTime GetBirthDay() const;
    void OnMonthChanged();
    void OnYearChanged() { OnMonthChanged(); }
    // Done takes presses exactly while no lock-out runs.
    void UpdateLockoutStatus();

  protected:
    void Start() override;

  private:
    int CurrentYear() const;
    int SelectedYear() const;
    unsigned SelectedMonth() const;
    void FillNumbers(UIParentalControlWheel* wheel, int start, int end);
    void FillMonths();

    IAgeVerificationUIService* _ageVerifcationUIService = nullptr;
};

}  // namespace Corvax::Core::AgeVerification
