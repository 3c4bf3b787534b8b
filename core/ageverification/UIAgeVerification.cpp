/*
 * Turns the positions of three wheels into a date of birth and back. Positions count from 0: month
 * and day are the position plus one, and the year is an offset from the current year. Init fills
 * the wheels once, from whichever of Start and Show runs first, and Start connects the buttons to
 * the registered age check service. Each Show selects a starting date and then disables the Done
 * button if the application is locked out.
 */
#include "core/ageverification/UIAgeVerification.h"

#include <algorithm>

#include "core/CorvaxApplication.h"
#include "core/ServiceRegistry.h"
#include "core/ageverification/IAgeVerificationUIService.h"
#include "core/wheel/UIParentalControlWheel.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"

namespace Corvax::Core::AgeVerification {

namespace {

const std::vector<std::string>& EnglishMonths() {
    static const std::vector<std::string> names = {"January",   "February", "March",    "April",
                                                   "May",       "June",     "July",     "August",
                                                   "September", "October",  "November", "December"};
    return names;
}

}  // namespace

int UIAgeVerification::CurrentYear() const {
    return YearOf(CorvaxApplication::instance().Now());
}

int UIAgeVerification::SelectedYear() const {
    // Without a year wheel the fallback position stands for the current year.
    const int index = uiWheelYear ? uiWheelYear->GetSelected() : YEAR_SPREAD_PAST;
    // The reverse of the sum in SetDate. If YEAR_SPREAD_PAST were 100 in 2024, position 0 would be
    // 1924 and position 100 would be 2024.
    return index + CurrentYear() - YEAR_SPREAD_PAST;
}

unsigned UIAgeVerification::SelectedMonth() const {
    const int index = uiWheelMonth ? std::clamp(uiWheelMonth->GetSelected(), 0, 11) : 0;
    return static_cast<unsigned>(index + 1);
}

void UIAgeVerification::Start() {
    // Looked up once; if no such service is live at this point the pointer stays null and the
    // buttons do nothing.
    _ageVerifcationUIService = ServiceRegistry::instance().GetService<IAgeVerificationUIService>();
    // The buttons are part of this view and end with it, so their handlers need no removal.
    if (buttonDone)
        (void)buttonDone->onClick.Subscribe([this] {
            if (_ageVerifcationUIService) _ageVerifcationUIService->OnDoneClick();
        });
    if (buttonCancel)
        (void)buttonCancel->onClick.Subscribe([this] {
            if (_ageVerifcationUIService) _ageVerifcationUIService->OnCancelClick();
        });
    Init();
    // Connected only after Init, so the first filling of the wheels cannot reach these handlers.
    if (uiWheelYear) uiWheelYear->OnChangeCallback = [this] { OnYearChanged(); };
    if (uiWheelMonth) uiWheelMonth->OnChangeCallback = [this] { OnMonthChanged(); };
    // Init gave the day wheel 31 entries; this fits it to the month now selected.
    OnMonthChanged();
}

void UIAgeVerification::Init() {
    if (hasBeenInit) return;
    const int year = CurrentYear();
    // Both ends are included, so the last position is YEAR_SPREAD_PAST + YEAR_SPREAD_FUTURE, the
    // upper limit SetDate clamps to.
    FillNumbers(uiWheelYear, year - YEAR_SPREAD_PAST, year + YEAR_SPREAD_FUTURE);
    if (showMonthNames)
        FillMonths();
    else
        FillNumbers(uiWheelMonth, 1, 12);
    FillNumbers(uiWheelDay, 1, 31);
    if (textAgeWarning) textAgeWarning->SetActive(false);
    hasBeenInit = true;
}

void UIAgeVerification::FillNumbers(UIParentalControlWheel* wheel, int start, int end) {
    if (!wheel) {
        engine::Debug::LogError("Missing UIParentalControlWheel oblect");
        return;
    }
    // Only the count is compared, which is enough for the day wheel because it starts at 1. Going
    // from March to May, 31 days each, leaves it alone; going to April refills it with 30.
    if (wheel->NumEntries() == end - start + 1) return;
    std::vector<std::string> entries;
    for (int value = start; value <= end; ++value)
        entries.push_back(std::to_string(value));
    wheel->Init(entries, fadeOutNonSelectedValuesOnWheelStop, fadeOutNonSelectedValuesSpeed);
}

void UIAgeVerification::FillMonths() {
    if (!uiWheelMonth) {
        engine::Debug::LogError("Missing UIParentalControlWheel oblect");
        return;
    }
    std::vector<std::string> names = monthNames ? monthNames() : EnglishMonths();
    // A language that lacks a name keeps the English one, so the wheel always has twelve.
    names.resize(12);
    // The resize pads a short list with empty strings and cuts a long one, so each index also
    // exists in the English list.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i].empty()) names[i] = EnglishMonths()[i];
    uiWheelMonth->Init(names, fadeOutNonSelectedValuesOnWheelStop, fadeOutNonSelectedValuesSpeed);
}

void UIAgeVerification::Show(bool useApplicationAgeAsStart) {
    // Show can come before Start, and the wheels need their entries before a date is selected on
    // them.
    if (!hasBeenInit) Init();
    gameObject().SetActive(true);
    SetStartingAge(useApplicationAgeAsStart);
    if (textAgeWarning) textAgeWarning->SetActive(false);
    // Asked at each showing, so a lock-out that ended while the view was hidden no longer disables
    // the Done button.
    UpdateLockoutStatus();
}

void UIAgeVerification::Hide() {
    gameObject().SetActive(false);
}

void UIAgeVerification::SetStartingAge(bool useApplicationAgeAsStart) {
    CorvaxApplication& application = CorvaxApplication::instance();
    SetDate(useApplicationAgeAsStart ? application.GetUserBirthDay() : application.Now());
}

void UIAgeVerification::SetDate(DateTime date) {
    // A year before the wheel's first one is clamped to position 0 below, and one after its last
    // to the last position.
    const int yearIndex = YearOf(date) - CurrentYear() + YEAR_SPREAD_PAST;
    // Month and year first, so that the day wheel holds the days of that month.
    if (uiWheelMonth) uiWheelMonth->Select(static_cast<int>(MonthOf(date)) - 1);
    if (uiWheelYear)
        uiWheelYear->Select(std::clamp(yearIndex, 0, YEAR_SPREAD_PAST + YEAR_SPREAD_FUTURE));
    // Called directly so that the day wheel has its full length before a day is selected: coming
    // from a 28-day February, position 30 for 31 March would not exist yet.
    OnMonthChanged();
    if (uiWheelDay) uiWheelDay->Select(static_cast<int>(DayOf(date)) - 1);
}

DateTime UIAgeVerification::GetBirthDay() const {
    const int year = std::clamp(SelectedYear(), 1, 9999);
    const unsigned month = SelectedMonth();
    const int dayIndex = uiWheelDay ? uiWheelDay->GetSelected() : 0;
    // Limits the day to the month's length, so a wheel still at 31 with April selected gives 30.
    const unsigned day = static_cast<unsigned>(
        std::clamp(dayIndex + 1, 1, static_cast<int>(DaysInMonth(year, month))));
    // Year, month and day were all brought into range above, so MakeDate has a value to
    // dereference.
    return *MakeDate(year, month, day);
}

void UIAgeVerification::OnMonthChanged() {
    // The year is needed as well, since February has 29 days in 2024 and 28 in 2023.
    FillNumbers(
        uiWheelDay, 1,
        static_cast<int>(DaysInMonth(std::clamp(SelectedYear(), 1, 9999), SelectedMonth())));
}

void UIAgeVerification::ShowInvalidAgeWarning() {
    if (textAgeWarning) textAgeWarning->SetActive(true);
    // The age check service starts the lock-out before it calls this, so the Done button is
    // disabled together with the warning.
    UpdateLockoutStatus();
}

void UIAgeVerification::UpdateLockoutStatus() {
    // Before the application is initialized this is false, which leaves the Done button enabled.
    const bool lockedOut = CorvaxApplication::instance().IsLockedOut();
    if (buttonDone) buttonDone->SetInteractable(!lockedOut);
    if (lockedOut) ShowLockOutTimerWarning();
}

}  // namespace Corvax::Core::AgeVerification
