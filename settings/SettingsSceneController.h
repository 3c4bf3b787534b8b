#pragma once

// SettingsSceneController, the settings and help screen. Index:
//  - scene start, the sound and music switches, the language menu and its reload
//  - the windows (main, privacy policy, user agreement, maker site, help) and back
//  - the help rows built from the section table, and the automatic help scrolling

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Weak.h"

namespace engine {
class GameObject;
class ScrollRect;
class Text;
}  // namespace engine

namespace kelvan {

// The settings scene's open window.
enum class SettingsState : std::uint8_t {
    MAIN = 0,
    PRIVACY_POLICY = 1,  // the privacy policy or the user agreement
    CORVAX_SITE = 2,     // never entered: the maker-site gate leaves the state as it is
    HELP = 3,
};

// Runs "SettingsScene": the sound and music switches, the language chooser, the legal windows,
// the maker's site behind the parental gate and the help window with its tabs.
class SettingsSceneController : public engine::Component {
  public:
    using Template = std::function<engine::GameObject&(engine::GameObject& parent)>;

    static constexpr int NUM_TROUBLESHOOTING_SECTIONS = 10;
    static constexpr int MAX_SECTION_ITEMS = 12;
    static constexpr std::string_view TROUBLESHOOTING_TOP_TARGET = "Section0";
    static constexpr std::string_view TROUBLESHOOTING_ABOUT_TARGET = "Section3";
    static constexpr float SCROLL_STEP_SEC = 0.05f;
    static constexpr float SCROLL_END_DISTANCE = 10.0f;
    static constexpr float HELP_INERTIA_DELAY_SEC = 0.5f;
    // Canvas units one wheel notch moves the help and the legal texts: about two lines.
    static constexpr float WHEEL_SENSITIVITY = 110.0f;
    static constexpr float HELP_DECELERATION_RATE = 0.8f;
    const float SCROLL_DURATION_SEC = 2.0f;

    // ---- Scene objects, set by the builder
    engine::Weak<engine::GameObject> settingsMain, settingsPrivacyPolicy, settingsUserAgreement,
        settingsCorvaxSite, settingsHelp, settingsTroubleshootingText, parentalGate;
    engine::Weak<engine::GameObject> sfxButtonIcon, sfxButtonState, musicButtonIcon,
        musicButtonState;
    engine::Weak<engine::GameObject> settingsHelpTroubleshootingButton, settingsHelpAboutButton,
        settingsHelpFaqButton;
    engine::Weak<engine::GameObject> troubleshootingPanel;
    Template troubleshootingSectionTemplate, troubleshootingItemTemplate, lineSpacerTemplate,
        uiImageTemplate;
    engine::Weak<engine::GameObject> languageButton, invisibleLanguageButtonForTouching,
        languagedropdown, languagesMenu, languagesMenuPanel;
    Template languageMenuItemTemplate;
    // The help's last row, a way back to its top; kept after the rows built at run time.
    engine::Weak<engine::GameObject> helpEnd;
    // The panel position that shows the about section at the top of the help, measured when
    // the about tab scrolls there.
    float aboutYPosition = 0.0f;

    // ---- State
    SettingsState settingsState = SettingsState::MAIN;
    std::array<int, NUM_TROUBLESHOOTING_SECTIONS> sectionItems{};
    std::array<engine::Weak<engine::GameObject>, NUM_TROUBLESHOOTING_SECTIONS>
        troubleshootingSection;
    std::array<std::array<engine::Weak<engine::GameObject>, MAX_SECTION_ITEMS>,
               NUM_TROUBLESHOOTING_SECTIONS>
        troubleshootingItem;
    bool isTextAlreadyInstantiated = false;
    std::map<std::string, std::string, std::less<>> englishNameOfLanguage;

    // ---- Handlers
    void OnAppSoundsButtonClicked();
    void OnAppMusicButtonClicked();
    void OnLanguageButtonClicked();
    // A press beside the open language menu closes it without a choice.
    void OnLanguageMenuDismissed();
    void OnPrivacyPolicyButtonClicked();
    void OnUserAgreementButtonClicked();
    void OnHelpButtonClicked();
    void OnCorvaxSiteButtonClicked();
    void GotoCorvaxWebsite();
    // Closes the maker-site window without going on.
    void OnCorvaxSiteCloseButtonClicked();
    void OnTroubleshootingButtonClicked();
    void OnAboutButtonClicked();
    void OnBackButtonClicked();

    // ---- Operations
    void SetAudio(bool on);
    void SetMusic(bool on);
    // The language row with that label was chosen.
    void SetLanguage(const std::string& label);
    void DisableHelpButtons();
    void EnableHelpButtons();
    // A header row entered the help's trigger zone.
    void OnEnterCollision(std::string_view name);
    void DisplayLanguageMenu();

  protected:
    void Start() override;
    void Update(float deltaTime) override;

  private:
    void HideAllWindows();
    void BuildHelpRows();
    float AboutYPosition();
    void Highlight(const engine::Weak<engine::GameObject>& button);
    void SetHelpScrolling(bool inertia, float decelerationRate, float sensitivity);
    engine::ScrollRect* HelpScroll() const;
    void StoreFlag(std::string_view key, bool value);
    engine::Routine TurnHelpInertiaOnLater();
    engine::Routine ScrollTo(std::string target);
    engine::Routine ReenableHelpScrolling();
    engine::Routine ReloadAfterClick();
};

}  // namespace kelvan
