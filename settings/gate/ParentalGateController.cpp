/*
 * Runs the age gate from date entry to opening the link. OnEnable builds the lists once and resets
 * the date; the button handlers open a list, and the row handlers store the choice, correct an
 * impossible day and refresh Continue through UpdateAgeCheck. Passing leads to the confirmation
 * window, whose handlers start routines that wait for the click sound before they act and
 * deactivate the gate. The birth fields are the shared state: the age check reads them together
 * with Today, so they must be settled before it runs.
 */
#include "settings/gate/ParentalGateController.h"

#include <chrono>

#include "app/Constants.h"
#include "app/GameManager.h"
#include "audio/AudioManager.h"
#include "audio/PlayClip.h"
#include "core/analytics/AnalyticManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/WeakObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "platform/Browser.h"
#include "settings/gate/WebAddress.h"

namespace kelvan {

namespace {

void Click() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
}

// Sets only the vertical scroll position; a list that is gone is skipped.
void SetListY(const engine::Weak<engine::GameObject>& list, float y) {
    if (engine::GameObject* o = list.get()) o->rectTransform().anchoredPosition.y = y;
}

}  // namespace

// ------------------------------------------------------------------------------- Lifecycle

void ParentalGateController::Awake() {
    // The stored views point at string literals, so they stay valid for the life of the program.
    for (int month = 1; month <= 12; ++month)
        monthToString[month] = BirthDate::MonthKey(month);
}

// Each row is named by its bare number, because the row's click handler parses that name back into
// the month, day or year. The same number is the key in the row maps, which later relabel or hide
// rows.
void ParentalGateController::BuildRows() {
    const auto place = [](engine::GameObject& row, float x, int index) {
        auto& rect = row.rectTransform();
        // Rows run downwards from the top of the list: index 3 lands at y = -150.
        rect.anchoredPosition = {x, -ROW_SPACING * static_cast<float>(index)};
        rect.localScale = {1, 1, 1};
        row.SetActive(true);
    };
    if (engine::GameObject* list = monthPanel.get(); list && monthDropDownTemplate) {
        for (int month = 1; month <= 12; ++month) {
            engine::GameObject& row = monthDropDownTemplate(*list);
            row.SetName(std::to_string(month));
            place(row, 0, month - 1);
            SetButtonLabel(row.weak(), Localized(BirthDate::MonthKey(month)));
            monthRows_[month] = row.weak();
        }
        list->rectTransform().anchoredPosition.y = MONTH_LIST_Y;
    }
    if (engine::GameObject* list = datePanel.get(); list && dateDropDownTemplate) {
        // All 31 rows are made here; OnDateClicked later hides those the chosen month lacks.
        for (int day = 1; day <= 31; ++day) {
            engine::GameObject& row = dateDropDownTemplate(*list);
            row.SetName(std::to_string(day));
            place(row, 10, day - 1);
            SetButtonLabel(row.weak(), std::to_string(day));
            dateRows_[day] = row.weak();
        }
        list->rectTransform().sizeDelta.y = ROW_SPACING * 31;
        list->rectTransform().anchoredPosition.y = DATE_LIST_Y;
    }
    if (engine::GameObject* list = yearPanel.get(); list && yearDropDownTemplate) {
        const int current = Today().year;
        // Newest year first, so the row index is the distance from the current year.
        for (int year = current; year >= BirthDate::FIRST_YEAR; --year) {
            engine::GameObject& row = yearDropDownTemplate(*list);
            row.SetName(std::to_string(year));
            place(row, 28, current - year);
            SetButtonLabel(row.weak(), std::to_string(year));
            yearRows_[year] = row.weak();
        }
        // Subtracting FIRST_YEAR - 1 counts both end years: with 2024 as the current year, 2024 -
        // 1939 = 85 rows, or 4250 units.
        list->rectTransform().sizeDelta.y =
            ROW_SPACING * static_cast<float>(current - (BirthDate::FIRST_YEAR - 1));
        list->rectTransform().anchoredPosition.y = 0;
    }
}

void ParentalGateController::OnEnable() {
    // The lists are filled once, when the popup first shows with its lists in place.
    if (!rowsBuilt_ && monthPanel && datePanel && yearPanel) {
        // While a panel is missing the flag stays false and the next enable tries again. Once it
        // is set there is no second build, so the row templates must be in place before then.
        rowsBuilt_ = true;
        BuildRows();
    }
    // Starting at 1 January of the current year means that, with MIN_AGE above zero, Continue is
    // disabled until an older date is chosen.
    birthYear = Today().year;
    birthMonth = 1;
    birthDate = 1;
    ResetDisplay();
    SetButtonLabel(monthButton, Localized("MONTH_JAN"));
    SetButtonLabel(dateButton, "1");
    SetButtonLabel(yearButton, std::to_string(birthYear));
    UpdateAgeCheck();
    const GameManager* game = GameManager::Instance();
    engine::SetActive(darkOverlay, game && game->doOpenPrivacyPolicyWebsite);
}

void ParentalGateController::OnDestroy() {
    ResetDisplay();
    // The state keeper may already be gone while the app quits; it is not made again here.
    if (GameManager* game = engine().FindObjectOfType<GameManager>(true))
        game->doOpenPrivacyPolicyWebsite = false;
}

// -------------------------------------------------------------------------------- Handlers

void ParentalGateController::OnMonthClicked() {
    // The reset must come first: it closes the other lists and shows all three buttons again,
    // after which only the clicked button is swapped for its list.
    ResetDisplay();
    Click();
    engine::SetActive(monthButton, false);
    // The names are looked up anew at each opening instead of being kept from BuildRows.
    for (const auto& [month, row] : monthRows_)
        SetButtonLabel(row, Localized(BirthDate::MonthKey(month)));
    engine::SetActive(monthDropDown, true);
}

void ParentalGateController::OnDateClicked() {
    ResetDisplay();
    Click();
    engine::SetActive(dateButton, false);
    // The list shrinks with the month so that it does not scroll past its last visible row:
    // February 2023 shows 28 rows and is 1400 units high.
    const int length = BirthDate::DaysInMonth(birthMonth, birthYear);
    for (const auto& [day, row] : dateRows_)
        engine::SetActive(row, day <= length);
    if (engine::GameObject* list = datePanel.get())
        list->rectTransform().sizeDelta.y = ROW_SPACING * static_cast<float>(length);
    engine::SetActive(dateDropDown, true);
}

void ParentalGateController::OnYearClicked() {
    ResetDisplay();
    Click();
    engine::SetActive(yearButton, false);
    engine::SetActive(yearDropDown, true);
}

void ParentalGateController::OnIndivMonthClicked(int month) {
    if (month < 1 || month > 12) return;
    Click();
    engine::SetActive(monthDropDown, false);
    SetButtonLabel(monthButton, Localized(BirthDate::MonthKey(month)));
    engine::SetActive(monthButton, true);
    birthMonth = month;
    // A shorter month can make the stored day impossible, so the day is corrected before the age
    // check reads it.
    MakeDateReal();
    UpdateAgeCheck();
}

void ParentalGateController::OnIndivDateClicked(int date) {
    if (date < 1 || date > 31) return;
    Click();
    engine::SetActive(dateDropDown, false);
    SetButtonLabel(dateButton, std::to_string(date));
    engine::SetActive(dateButton, true);
    birthDate = date;
    MakeDateReal();
    UpdateAgeCheck();
}

void ParentalGateController::OnIndivYearClicked(int year) {
    // The same bounds as the rows built in BuildRows; a later year would be a birth in the future.
    if (year < BirthDate::FIRST_YEAR || year > Today().year) return;
    Click();
    engine::SetActive(yearDropDown, false);
    SetButtonLabel(yearButton, std::to_string(year));
    engine::SetActive(yearButton, true);
    birthYear = year;
    // The year matters to the day as well: 29 February 2004 followed by 2005 falls back to day 1.
    MakeDateReal();
    UpdateAgeCheck();
}

void ParentalGateController::OnContinueClicked() {
    Click();
    // A press can only reach a disabled Continue from a test or a stale frame; it stays shut.
    if (!IsOldEnough()) return;
    engine::SetActive(birthdateWindow, false);
    engine::SetActive(finalConfirmationWindow, true);
}

void ParentalGateController::OnFinalConfWindowContBtnClicked() {
    Click();
    // Checked again at the last step, because the check compares with the current day and not with
    // a stored result.
    if (!IsOldEnough()) return;
    engine::SetActive(finalConfirmationWindow, false);
    // The routine waits for the click sound, while the analytics call below is made without
    // waiting to learn whether the address opens.
    StartRoutine("OpenSite", OpenSiteAfterClick());
    if (auto* analytics = Corvax::Core::Analytics::AnalyticManager::instance())
        analytics->PassedAgeGateToProductPage();
}

void ParentalGateController::OnFinalConfWindowCancelBtnClicked() {
    Click();
    engine::SetActive(finalConfirmationWindow, false);
    StartRoutine("Close", CloseAfterClick());
}

void ParentalGateController::OnCancelClicked() {
    Click();
    StartRoutine("Restore", RestoreAfterClick());
}

// ---------------------------------------------------------------------------------- Rows

engine::GameObject* ParentalGateController::MonthRow(int month) const {
    // find instead of operator[] keeps the method const and adds no empty entry for an unknown
    // number.
    const auto it = monthRows_.find(month);
    return it == monthRows_.end() ? nullptr : it->second.get();
}
engine::GameObject* ParentalGateController::DateRow(int date) const {
    const auto it = dateRows_.find(date);
    return it == dateRows_.end() ? nullptr : it->second.get();
}
engine::GameObject* ParentalGateController::YearRow(int year) const {
    const auto it = yearRows_.find(year);
    return it == yearRows_.end() ? nullptr : it->second.get();
}

// --------------------------------------------------------------------------------- Helpers

void ParentalGateController::ResetDisplay() {
    engine::SetActive(birthdateWindow, true);
    for (const auto* dropDown : {&monthDropDown, &dateDropDown, &yearDropDown})
        engine::SetActive(*dropDown, false);
    for (const auto* list : {&monthPanel, &datePanel, &yearPanel})
        SetListY(*list, LIST_RESET_Y);
    // Opening a list hides its button, so closing the lists has to bring the buttons back.
    for (const auto* button : {&monthButton, &dateButton, &yearButton})
        engine::SetActive(*button, true);
}

void ParentalGateController::MakeDateReal() {
    // An impossible day goes back to 1, not to the month's last day: 31 January changed to April
    // gives 1 April. Label and field change together, so the button shows the day that the check
    // uses.
    if (birthDate <= BirthDate::DaysInMonth(birthMonth, birthYear)) return;
    birthDate = 1;
    SetButtonLabel(dateButton, "1");
    SetListY(datePanel, DATE_LIST_Y);
}

bool ParentalGateController::IsOldEnough() const {
    // The braces fill CalendarDay in the order year, month, day.
    return BirthDate::IsAtLeastYearsOld({birthYear, birthMonth, birthDate}, Today(),
                                        Constants::MIN_AGE);
}

// Must run after each change of the birth fields, since nothing else updates Continue. The button,
// its image and its label are handled separately, so one that is missing does not stop the others.
void ParentalGateController::UpdateAgeCheck() {
    const bool enabled = IsOldEnough();
    if (engine::GameObject* button = continueButton.get()) {
        if (auto* selectable = button->GetComponent<engine::Button>())
            selectable->SetInteractable(enabled);
        if (auto* image = button->GetComponent<engine::Image>())
            image->color = enabled ? engine::Color::White() : Constants::DISABLED_DARK_FILL;
    }
    if (engine::Text* label = continueButtonText.get())
        label->color = enabled ? engine::Color{0, 0, 0, 1} : Constants::DISABLED_COLOR;
}

void ParentalGateController::SetButtonLabel(const engine::Weak<engine::GameObject>& button,
                                            const std::string& text) {
    engine::GameObject* object = button.get();
    // The label is expected on the object's first child; without a child or a Text there, nothing
    // changes.
    if (!object || object->childCount() == 0) return;
    if (auto* label = object->GetChild(0)->GetComponent<engine::Text>()) label->text = text;
}

std::string ParentalGateController::Localized(std::string_view key) const {
    if (const LocalizationManager* strings = LocalizationManager::Instance())
        return strings->GetLocalizedText(key);
    // Without a localization manager the key itself is shown.
    return std::string(key);
}

CalendarDay ParentalGateController::Today() const {
    // An injected date wins, then the game manager's clock, then local time.
    if (today) return today();
    const GameManager* game = engine().FindObjectOfType<GameManager>(true);
    const auto now = game ? game->clock() : Corvax::Core::LocalNow();
    // Flooring to whole days drops the time of day, so a birthday counts from midnight of the
    // clock used.
    const std::chrono::year_month_day ymd{std::chrono::floor<std::chrono::days>(now)};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

float ParentalGateController::ClickSeconds() const {
    const AudioManager* audio = AudioManager::Instance();
    // Without an audio manager the length is zero and the routines add no delay for the sound.
    return audio ? audio->GetDuration(AUDIO::SFX_ButtonPress) : 0.0f;
}

engine::Routine ParentalGateController::OpenSiteAfterClick() {
    co_await engine::Seconds{ClickSeconds()};
    // The address is asked for after the wait, so it is the link current at that moment; an unset
    // callback counts as an empty address.
    const std::string address = urlToOpen ? urlToOpen() : std::string();
    if (address.empty()) {
        engine::Debug::LogWarning("ParentalGateController: no address to open");
    } else if (!WebAddress::IsOpenable(address)) {
        engine::Debug::LogWarning("ParentalGateController: not a web address, not opened");
    } else if (auto* browser = engine().platform().Get<platform::Browser>()) {
        if (!browser->OpenURL(address))
            engine::Debug::LogWarning(
                "ParentalGateController: the browser did not take the address");
    } else {
        engine::Debug::LogWarning("ParentalGateController: no browser to open the address");
    }
    // Reached from each branch above, so the gate closes even when no page was opened.
    gameObject().SetActive(false);
}

engine::Routine ParentalGateController::CloseAfterClick() {
    co_await engine::Seconds{ClickSeconds()};
    engine::SetActive(finalConfirmationWindow, false);
    gameObject().SetActive(false);
}

engine::Routine ParentalGateController::RestoreAfterClick() {
    co_await engine::Seconds{ClickSeconds()};
    // The entered date is left as it is here; OnEnable resets it when the gate shows again.
    gameObject().SetActive(false);
}

}  // namespace kelvan
