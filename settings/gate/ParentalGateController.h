#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Weak.h"
#include "settings/gate/BirthDate.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace kelvan {

// The parental gate: asks for a date of birth with three drop-downs, lets the user go on only
// when it lies at least MIN_AGE years back, asks once more and then opens the current link in
// the browser. Nothing entered is kept.
class ParentalGateController : public engine::Component {
  public:
    // Makes one row of a drop-down under its list.
    using RowTemplate = std::function<engine::GameObject&(engine::GameObject& list)>;

    static constexpr float ROW_SPACING = 50.0f;
    static constexpr float LIST_RESET_Y = -15.6f;
    static constexpr float MONTH_LIST_Y = -3.0f;
    static constexpr float DATE_LIST_Y = -3.0f;

    // ---- Scene objects, set by the builder
    engine::Weak<engine::GameObject> darkOverlay;
    engine::Weak<engine::GameObject> monthButton, dateButton, yearButton;
    engine::Weak<engine::GameObject> monthDropDown, dateDropDown, yearDropDown;
    engine::Weak<engine::GameObject> monthPanel, datePanel, yearPanel;
    RowTemplate monthDropDownTemplate, dateDropDownTemplate, yearDropDownTemplate;
    engine::Weak<engine::GameObject> continueButton;
    engine::Weak<engine::Text> continueButtonText;
    engine::Weak<engine::GameObject> cancelButton;
    engine::Weak<engine::GameObject> birthdateWindow, finalConfirmationWindow;
    engine::Weak<engine::GameObject> finalConfWindowContinueButton, finalConfWindowCancelButton;
    // The address to open once the gate is passed, asked for at that moment (the pairing
    // popup's current link).
    std::function<std::string()> urlToOpen;
    // Today's date; tests set their own.
    std::function<CalendarDay()> today;

    std::map<int, std::string_view> monthToString;
    int birthMonth = 1, birthDate = 1, birthYear = 1;

    // ---- Handlers
    void OnMonthClicked();
    void OnDateClicked();
    void OnYearClicked();
    void OnIndivMonthClicked(int month);
    void OnIndivDateClicked(int date);
    void OnIndivYearClicked(int year);
    void OnContinueClicked();
    void OnFinalConfWindowContBtnClicked();
    void OnFinalConfWindowCancelBtnClicked();
    void OnCancelClicked();

    // Whether the entered date passes the age check (Continue is enabled exactly then).
    bool IsOldEnough() const;
    // The rows of the lists by their number, built when the popup first wakes.
    engine::GameObject* MonthRow(int month) const;
    engine::GameObject* DateRow(int date) const;
    engine::GameObject* YearRow(int year) const;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void BuildRows();
    void ResetDisplay();
    void MakeDateReal();
    void UpdateAgeCheck();
    void SetButtonLabel(const engine::Weak<engine::GameObject>& button, const std::string& text);
    std::string Localized(std::string_view key) const;
    CalendarDay Today() const;
    engine::Routine OpenSiteAfterClick();
    engine::Routine CloseAfterClick();
    engine::Routine RestoreAfterClick();
    float ClickSeconds() const;

    bool rowsBuilt_ = false;
    std::map<int, engine::Weak<engine::GameObject>> monthRows_, dateRows_, yearRows_;
};

}  // namespace kelvan
