/*
 * Runs the age check through a view found in the canvas. ShowUI calls Init when there is no view,
 * and the view's buttons lead back to OnDoneClick and OnCancelClick. An accepted birthday goes to
 * CorvaxApplication, while one too recent starts its lock-out and leaves the view up with a
 * warning.
 */
#include "core/ageverification/AgeVerifcationUIService.h"

#include "core/CorvaxApplication.h"
#include "core/ageverification/UIAgeVerification.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace Corvax::Core::AgeVerification {

AgeVerifcationUIService::AgeVerifcationUIService() {
    SetUIResourceName(DEFAULT_RESOURCE_NAME);
}

UIAgeVerification* AgeVerifcationUIService::view() const {
    // The handle is typed as a plain component, but CreateUI stores nothing except a
    // UIAgeVerification in it, which makes the cast valid.
    return static_cast<UIAgeVerification*>(_uiAgeVerification.get());
}

void AgeVerifcationUIService::ShowUI(bool useApplicationAgeAsStart) {
    if (!view()) Init(_uiResourcesName);
    if (UIAgeVerification* shown = view()) shown->Show(useApplicationAgeAsStart);
}

void AgeVerifcationUIService::HideUI() {
    if (UIAgeVerification* shown = view()) shown->Hide();
}

void AgeVerifcationUIService::CreateUI() {
    BaseUIService::CreateUI();
    // Dropped before the search, so a canvas without the view leaves view() null and not pointing
    // at an earlier one.
    _uiAgeVerification.reset();
    engine::GameObject* made = canvas();
    if (!made) return;
    if (auto* found = made->GetComponentInChildren<UIAgeVerification>(true)) {
        _uiAgeVerification = found->weak();
        found->Hide();
    }
}

void AgeVerifcationUIService::Dismiss() {
    BaseUIService::Dismiss();
    _uiAgeVerification.reset();
}

void AgeVerifcationUIService::OnDoneClick() {
    UIAgeVerification* shown = view();
    if (!shown) {
        engine::Debug::LogError("The age check has no view: show it before it can be answered.");
        return;
    }
    CorvaxApplication& application = CorvaxApplication::instance();
    const DateTime birthday = shown->GetBirthDay();
    // Only the years count, not the month or day.
    const int age = YearOf(application.Now()) - YearOf(birthday);
    if (age < _minimumAge) {
        // The lock-out must start before ShowInvalidAgeWarning, which asks IsLockedOut whether to
        // disable the Done button.
        application.SetLockOutTimer();
        application.ClearAge();
        shown->ShowInvalidAgeWarning();
        return;
    }
    shown->Hide();
    // Recorded before the base class handles the click, so code run from there can already read
    // the new birthday.
    application.SetDateOfBirth(birthday);
    BaseUIService::OnDoneClick();
}

void AgeVerifcationUIService::OnCancelClick() {
    // Cancelling changes neither the birthday nor the lock-out.
    HideUI();
    if (_onCanacelCallback) _onCanacelCallback();
}

}  // namespace Corvax::Core::AgeVerification
