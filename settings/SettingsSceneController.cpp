/*
 * Runs the settings scene by switching between windows under one canvas. settingsState decides
 * what back does: leave the scene from MAIN, or return to the main window from the help and the
 * legal texts. The sound and music switches update the icons, the audio manager and the stored
 * flags together. Choosing a language reloads the scene, so Start sets everything up again. Help
 * rows are built at the first opening and then reused, and a help tab scrolls by a routine that
 * begins with the controls disabled and enables them on arrival.
 */
#include "settings/SettingsSceneController.h"

#include <algorithm>
#include <array>

#include "app/AppData.h"
#include "app/Constants.h"
#include "app/GameManager.h"
#include "app/SceneNames.h"
#include "audio/AudioManager.h"
#include "audio/PlayClip.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/WeakObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "localization/LocalizeRichText.h"
#include "settings/GateHandoff.h"
#include "settings/HelpSections.h"
#include "settings/SettingsLanguages.h"
#include "settings/VerticalStack.h"

namespace kelvan {

namespace {

constexpr const char* kScrollRoutine = "ScrollTo";
constexpr const char* kReenableRoutine = "ReenableHelpScrolling";

void Click() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
}

// Gives 0 without an audio manager, so waits based on it then last zero seconds.
float DurationOf(AUDIO clip) {
    const AudioManager* audio = AudioManager::Instance();
    return audio ? audio->GetDuration(clip) : 0.0f;
}

// The fallback is a code of the language table, so LanguageByCode finds a matching row for it.
std::string CurrentLanguage() {
    const LocalizationManager* strings = LocalizationManager::Instance();
    return strings ? strings->currentLanguage() : std::string("english");
}

engine::Text* LabelOf(engine::GameObject* object) {
    return object ? object->GetComponentInChildren<engine::Text>(true) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------- Scene start

void SettingsSceneController::Start() {
    settingsState = SettingsState::MAIN;
    // Maps each label to its code. SetLanguage looks up the clicked row here, and
    // DisplayLanguageMenu uses the same keys to recognise its old rows.
    for (const SettingsLanguage& language : SettingsLanguages())
        englishNameOfLanguage[std::string(language.label)] = std::string(language.code);

    const auto& store = engine().settings();
    // Only a stored 1 mutes, and a missing key reads as 0, so sound and music are on by default.
    SetAudio(store.GetInt(AppData::MuteSFX, 0) != 1);
    SetMusic(store.GetInt(AppData::MuteMusic, 0) != 1);

    // The row counts and the flag have to be set before the next step, because a pending
    // pairing-help request opens the help and builds its rows at once.
    sectionItems = HelpSections::SectionItems();
    isTextAlreadyInstantiated = false;

    if (const GameManager* game = GameManager::Instance(); game && game->GetIsPairingHelpClicked())
        OnHelpButtonClicked();

    const SettingsLanguage& current = LanguageByCode(CurrentLanguage());
    if (engine::Text* label = LabelOf(languageButton.get())) {
        const LocalizationManager* strings = LocalizationManager::Instance();
        label->text =
            strings ? strings->GetLocalizedText(current.buttonKey) : std::string(current.buttonKey);
    }
    // Once per scene is enough, since changing the language reloads the scene and runs Start
    // again.
    if (engine::GameObject* panel = languagesMenuPanel.get())
        panel->rectTransform().anchoredPosition.y = current.panelStart;

    AudioManager* audio = AudioManager::Instance();
    // A loop that is already playing is left alone, so reloading the scene does not start the
    // music over.
    if (audio && !audio->IsClipPlaying(CHANNEL::MUSIC, AUDIO::Kelvane30secLoop_V3ALT))
        audio->Loop(CHANNEL::MUSIC, AUDIO::Kelvane30secLoop_V3ALT);
}

void SettingsSceneController::Update(float) {
    // The back key takes the same path as the button on screen.
    if (engine().input().GetBackKeyDown()) OnBackButtonClicked();
}

// ------------------------------------------------------------------- Sound and music

void SettingsSceneController::OnAppSoundsButtonClicked() {
    // The active icon is the record of the current state, so a press switches to the opposite.
    if (engine::IsActiveSelf(sfxButtonIcon)) {
        SetAudio(false);
        StoreFlag(AppData::MuteSFX, true);
    } else {
        // Unmuted first, so that the click of switching sound on is heard.
        SetAudio(true);
        Click();
        StoreFlag(AppData::MuteSFX, false);
    }
    engine().settings().Save();
}

void SettingsSceneController::OnAppMusicButtonClicked() {
    if (engine::IsActiveSelf(musicButtonIcon)) {
        SetMusic(false);
        StoreFlag(AppData::MuteMusic, true);
    } else {
        Click();
        SetMusic(true);
        StoreFlag(AppData::MuteMusic, false);
    }
    engine().settings().Save();
}

// Takes "on" while the audio manager takes "mute", hence the negation. The icons change even when
// there is no manager.
void SettingsSceneController::SetAudio(bool on) {
    engine::SetActive(sfxButtonIcon, on);
    engine::SetActive(sfxButtonState, on);
    if (AudioManager* audio = AudioManager::Instance()) audio->MuteSFX(!on);
}

void SettingsSceneController::SetMusic(bool on) {
    engine::SetActive(musicButtonIcon, on);
    engine::SetActive(musicButtonState, on);
    if (AudioManager* audio = AudioManager::Instance()) audio->MuteMusic(!on);
}

void SettingsSceneController::StoreFlag(std::string_view key, bool value) {
    // The stored value means muted: 1 makes Start switch that sound off.
    engine().settings().SetInt(key, value ? 1 : 0);
}

// ------------------------------------------------------------------------------ Language

void SettingsSceneController::OnLanguageButtonClicked() {
    Click();
    // The three parts of the closed control hide together while the menu is open, and
    // OnLanguageMenuDismissed brings them back.
    engine::SetActive(languageButton, false);
    engine::SetActive(invisibleLanguageButtonForTouching, false);
    engine::SetActive(languagedropdown, false);
    DisplayLanguageMenu();
}

void SettingsSceneController::OnLanguageMenuDismissed() {
    Click();
    engine::SetActive(languagesMenu, false);
    engine::SetActive(languageButton, true);
    engine::SetActive(invisibleLanguageButtonForTouching, true);
    engine::SetActive(languagedropdown, true);
}

// Makes fresh rows at every opening and marks the current language with black text on a lit
// background. Without a panel or a template, the menu opens with no new rows.
void SettingsSceneController::DisplayLanguageMenu() {
    engine::SetActive(languagesMenu, true);
    engine::GameObject* panel = languagesMenuPanel.get();
    if (!panel || !languageMenuItemTemplate) return;
    // Rows of an earlier opening go first, so each label shows once.
    for (std::size_t i = panel->childCount(); i-- > 0;) {
        engine::GameObject& child = *panel->GetChild(i);
        // Only children named after a language are removed, so the plate behind the rows stays.
        // Going from the last child to the first keeps the remaining indexes valid if the list
        // shrinks.
        if (englishNameOfLanguage.contains(child.name())) engine().Destroy(child);
    }
    const std::string current = CurrentLanguage();
    int index = 0;
    for (const SettingsLanguage& language : SettingsLanguages()) {
        engine::GameObject& row = languageMenuItemTemplate(*panel);
        row.SetName(std::string(language.label));
        // Rows hang 64 apart below the panel's origin: index 3 lies at -192.
        row.rectTransform().anchoredPosition = {24, -64.0f * static_cast<float>(index)};
        row.rectTransform().localScale = {1, 1, 1};
        const bool isCurrent = language.code == current;
        if (engine::Text* label = LabelOf(&row)) {
            label->text = std::string(language.label);
            label->color = isCurrent ? engine::Color{0, 0, 0, 1} : engine::Color::White();
        }
        if (engine::GameObject* background = row.Find("Background"))
            background->SetActive(isCurrent);
        // The template hands rows over inactive; each one is shown only after its name, label and
        // colours are set.
        row.SetActive(true);
        ++index;
    }
}

// Takes the label shown in the menu, not the language code. An unknown label is logged and changes
// nothing.
void SettingsSceneController::SetLanguage(const std::string& label) {
    const auto it = englishNameOfLanguage.find(label);
    if (it == englishNameOfLanguage.end()) {
        engine::Debug::LogWarning("SettingsSceneController: no language labelled '" + label + "'");
        return;
    }
    // The language changes before the popups are refreshed and the scene reloads, so that both
    // pick up the new one.
    if (GameManager* game = GameManager::Instance()) game->SetAppLanguage(it->second);
    Click();
    // The pairing popups outlive this scene; their labels take the new language now.
    if (engine::GameObject* popups = engine().Find("PairingPopupCanvas")) {
        // A std::function, so that the lambda can call itself for each child. Capturing by
        // reference works because the whole walk ends inside this block.
        std::function<void(engine::GameObject&)> relocalize = [&](engine::GameObject& o) {
            for (auto* text : o.GetComponents<LocalizeRichText>())
                text->UpdateText();
            for (std::size_t i = 0; i < o.childCount(); ++i)
                relocalize(*o.GetChild(i));
        };
        relocalize(*popups);
    }
    StartRoutine("ReloadAfterClick", ReloadAfterClick());
}

engine::Routine SettingsSceneController::ReloadAfterClick() {
    // Waits for the length of the click sound, so that the reload comes after it.
    co_await engine::Seconds{DurationOf(AUDIO::SFX_ButtonPress)};
    engine().LoadScene(SceneNames::SettingsScene);
}

// -------------------------------------------------------------------------------- Windows

void SettingsSceneController::HideAllWindows() {
    // The list includes the help's scroll area besides the windows, so opening the help has to
    // show both settingsHelp and settingsTroubleshootingText again.
    for (const auto* window : {&settingsTroubleshootingText, &settingsMain, &settingsPrivacyPolicy,
                               &settingsUserAgreement, &settingsCorvaxSite, &settingsHelp})
        engine::SetActive(*window, false);
}

void SettingsSceneController::OnPrivacyPolicyButtonClicked() {
    Click();
    settingsState = SettingsState::PRIVACY_POLICY;
    HideAllWindows();
    engine::SetActive(settingsPrivacyPolicy, true);
}

void SettingsSceneController::OnUserAgreementButtonClicked() {
    Click();
    // Shares the privacy policy's state, because back treats the two alike and returns to the main
    // window.
    settingsState = SettingsState::PRIVACY_POLICY;
    HideAllWindows();
    engine::SetActive(settingsUserAgreement, true);
}

void SettingsSceneController::OnCorvaxSiteButtonClicked() {
    Click();
    engine::SetActive(settingsMain, false);
    engine::SetActive(parentalGate, true);
}

void SettingsSceneController::OnCorvaxSiteCloseButtonClicked() {
    Click();
    engine::SetActive(parentalGate, false);
    engine::SetActive(settingsMain, true);
}

void SettingsSceneController::GotoCorvaxWebsite() {
    Click();
    engine::SetActive(parentalGate, false);
    engine::SetActive(settingsMain, true);
    OpenThroughParentalGate(
        engine(), engine().settings().GetString(Constants::LEARN_ABOUT_TOY_WEBSITE_SETTING));
}

void SettingsSceneController::OnBackButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_Back);
    if (settingsState == SettingsState::MAIN) {
        // The scene loads after the length of the back sound. Without a game manager the press
        // only plays the sound.
        if (GameManager* game = GameManager::Instance())
            StartRoutine("LoadSceneAfterDelay",
                         game->LoadSceneAfterDelay(std::string(SceneNames::MainMenuScene),
                                                   DurationOf(AUDIO::SFX_Back)));
        return;
    }
    settingsState = SettingsState::MAIN;
    StopRoutine(kScrollRoutine);
    HideAllWindows();
    engine::SetActive(parentalGate, false);
    engine::SetActive(settingsMain, true);
}

// ----------------------------------------------------------------------------------- Help

void SettingsSceneController::OnHelpButtonClicked() {
    GameManager* game = GameManager::Instance();
    // A pending pairing-help request opens the help without a click sound. Clearing it makes the
    // next opening an ordinary one.
    if (game && game->GetIsPairingHelpClicked())
        game->SetIsPairingHelpClicked(false);
    else
        Click();
    settingsState = SettingsState::HELP;
    HideAllWindows();
    engine::SetActive(parentalGate, false);
    engine::SetActive(settingsHelp, true);
    Highlight(settingsHelpTroubleshootingButton);

    if (engine::GameObject* panel = troubleshootingPanel.get())
        panel->rectTransform().anchoredPosition = {0, 0};
    // With movement stopped and inertia off, the panel stays at its top; TurnHelpInertiaOnLater
    // switches inertia back on after the delay.
    if (engine::ScrollRect* scroll = HelpScroll()) {
        scroll->inertia = false;
        scroll->StopMovement();
    }
    engine::SetActive(settingsTroubleshootingText, true);
    StartRoutine("TurnHelpInertiaOnLater", TurnHelpInertiaOnLater());
    // Closing the help only hides it, so its rows survive and are built once per scene.
    if (!isTextAlreadyInstantiated) BuildHelpRows();
}

engine::Routine SettingsSceneController::TurnHelpInertiaOnLater() {
    co_await engine::Seconds{HELP_INERTIA_DELAY_SEC};
    if (engine::ScrollRect* scroll = HelpScroll()) scroll->inertia = true;
}

// Walks the help table in reading order and makes one object per row from the template that fits
// it: header, picture, spacer or text. Names carry the position, so row 2 of section 3 becomes
// "Section3Item2".
void SettingsSceneController::BuildHelpRows() {
    engine::GameObject* panel = troubleshootingPanel.get();
    if (!panel) return;
    // Set only after the panel is found, so a call without one leaves the build to a later
    // opening.
    isTextAlreadyInstantiated = true;
    const auto make = [&](const Template& from) -> engine::GameObject* {
        // An unset template gives null, and the loop then skips that row and goes on.
        if (!from) return nullptr;
        engine::GameObject& row = from(*panel);
        row.rectTransform().localScale = {1, 1, 1};
        row.SetActive(true);
        return &row;
    };
    for (int section = 0; section < NUM_TROUBLESHOOTING_SECTIONS; ++section) {
        const auto& rows = HelpSections::Rows(section);
        // The smaller count wins, which keeps the index inside the table: 12 expected items with
        // 10 rows give 10.
        const int count = std::min<int>(sectionItems[section], static_cast<int>(rows.size()));
        for (int index = 0; index < count; ++index) {
            const std::string_view row = rows[static_cast<std::size_t>(index)];
            const std::string itemName =
                "Section" + std::to_string(section) + "Item" + std::to_string(index);
            if (index == HelpSections::HEADER_ROW) {
                engine::GameObject* header = make(troubleshootingSectionTemplate);
                if (!header) continue;
                // A header's name has no item suffix; this is the form the trigger zone reports to
                // OnEnterCollision.
                header->SetName("Section" + std::to_string(section));
                if (engine::Text* label = LabelOf(header)) {
                    label->text = std::string(row);
                    label->color = Constants::BLUE_TEXT_RICHTEXT;
                }
                troubleshootingSection[section] = header->weak();
            } else if (row.starts_with(HelpSections::IMAGE_PREFIX)) {
                engine::GameObject* picture = make(uiImageTemplate);
                if (!picture) continue;
                picture->SetName(itemName);
                if (auto* image = picture->GetComponentInChildren<engine::Image>(true)) {
                    image->sprite = "Sprites/Settings/" +
                                    std::string(row.substr(HelpSections::IMAGE_PREFIX.size()));
                    // When the native size can be applied, the row copies it from the picture, so
                    // the row's own rectangle matches what is drawn.
                    if (image->SetNativeSize())
                        picture->rectTransform().sizeDelta = image->rectTransform().sizeDelta;
                }
                troubleshootingItem[section][index] = picture->weak();
            } else if (row == HelpSections::LINE_SPACER) {
                engine::GameObject* spacer = make(lineSpacerTemplate);
                if (!spacer) continue;
                // Spacers share one name and are not recorded in troubleshootingItem, so their
                // index is skipped there.
                spacer->SetName("line_spacer");
                if (engine::Text* label = LabelOf(spacer)) label->text = " ";
            } else {
                engine::GameObject* item = make(troubleshootingItemTemplate);
                if (!item) continue;
                item->SetName(itemName);
                if (engine::Text* label = LabelOf(item)) label->text = std::string(row);
                troubleshootingItem[section][index] = item->weak();
            }
        }
    }
    // The end of the help: a way back to its top, after every row.
    if (engine::GameObject* end = helpEnd.get()) end->SetAsLastSibling();
    // Laid out once at the end, when all rows and the closing entry are in their final order.
    if (auto* stack = panel->GetComponent<VerticalStack>()) stack->Layout();
}

// Lays the rows out first so that the reading is current, then takes the top of section 3. If that
// header is missing, the last measured value is returned.
float SettingsSceneController::AboutYPosition() {
    engine::GameObject* panel = troubleshootingPanel.get();
    if (auto* stack = panel ? panel->GetComponent<VerticalStack>() : nullptr) stack->Layout();
    if (engine::GameObject* about = troubleshootingSection[3].get())
        aboutYPosition = VerticalStack::TopOf(*about);
    return aboutYPosition;
}

void SettingsSceneController::Highlight(const engine::Weak<engine::GameObject>& button) {
    if (engine::GameObject* object = button.get())
        if (auto* selectable = object->GetComponent<engine::Button>())
            selectable->normalColor = Constants::HIGHLIGHT_BLUE_FILL;
}

void SettingsSceneController::OnTroubleshootingButtonClicked() {
    // Disabled before the scroll starts, so a second press cannot start another one on top of it.
    // ScrollTo enables the buttons again on arrival.
    DisableHelpButtons();
    Click();
    Highlight(settingsHelpTroubleshootingButton);
    StartRoutine(kScrollRoutine, ScrollTo(std::string(TROUBLESHOOTING_TOP_TARGET)));
}

void SettingsSceneController::OnAboutButtonClicked() {
    DisableHelpButtons();
    Click();
    Highlight(settingsHelpAboutButton);
    StartRoutine(kScrollRoutine, ScrollTo(std::string(TROUBLESHOOTING_ABOUT_TARGET)));
}

// Keeps the tabs in step with scrolling by hand: the name of the header that reached the zone
// selects the tab to highlight. Names of other sections change nothing.
void SettingsSceneController::OnEnterCollision(std::string_view name) {
    if (name == TROUBLESHOOTING_TOP_TARGET)
        Highlight(settingsHelpTroubleshootingButton);
    else if (name == TROUBLESHOOTING_ABOUT_TARGET)
        Highlight(settingsHelpAboutButton);
}

engine::ScrollRect* SettingsSceneController::HelpScroll() const {
    engine::GameObject* area = settingsTroubleshootingText.get();
    return area ? area->GetComponent<engine::ScrollRect>() : nullptr;
}

void SettingsSceneController::SetHelpScrolling(bool inertia, float decelerationRate,
                                               float sensitivity) {
    if (engine::ScrollRect* scroll = HelpScroll()) {
        scroll->inertia = inertia;
        scroll->decelerationRate = decelerationRate;
        scroll->scrollSensitivity = sensitivity;
    }
}

// Takes control away from the user for a tab scroll: both tabs stop responding, and the scroll
// area is halted and disabled so that dragging does not compete with ScrollTo.
void SettingsSceneController::DisableHelpButtons() {
    for (const auto* button : {&settingsHelpTroubleshootingButton, &settingsHelpAboutButton})
        if (engine::GameObject* object = button->get())
            if (auto* selectable = object->GetComponent<engine::Button>())
                selectable->SetInteractable(false);
    SetHelpScrolling(false, 0.0f, 0.0f);
    if (engine::ScrollRect* scroll = HelpScroll()) {
        scroll->StopMovement();
        scroll->SetEnabled(false);
    }
}

// The tabs respond again at once, while the scroll area comes back over several timed steps in
// ReenableHelpScrolling.
void SettingsSceneController::EnableHelpButtons() {
    for (const auto* button : {&settingsHelpTroubleshootingButton, &settingsHelpAboutButton})
        if (engine::GameObject* object = button->get())
            if (auto* selectable = object->GetComponent<engine::Button>())
                selectable->SetInteractable(true);
    StartRoutine(kReenableRoutine, ReenableHelpScrolling());
}

// Moves the panel in a straight line over time towards the chosen section, one step per
// SCROLL_STEP_SEC. The target is taken by value because the callers pass a temporary, which would
// be gone after the first wait.
engine::Routine SettingsSceneController::ScrollTo(std::string target) {
    co_await engine::Seconds{SCROLL_STEP_SEC};
    engine::GameObject* panel = troubleshootingPanel.get();
    const bool known =
        target == TROUBLESHOOTING_TOP_TARGET || target == TROUBLESHOOTING_ABOUT_TARGET;
    // Even when there is nothing to scroll to, the buttons have to be enabled, since the caller
    // disabled them before starting.
    if (!panel || !known) {
        EnableHelpButtons();
        co_return;
    }
    const float startTime = engine().time().time;
    // Each step is computed from this fixed start and the elapsed time, so late or uneven steps do
    // not change the total duration.
    const float start = panel->rectTransform().anchoredPosition.y;
    for (;;) {
        // Fetched again after each wait, as the panel may have been destroyed in between.
        panel = troubleshootingPanel.get();
        if (!panel) co_return;
        // Measured at every step: rows take their drawn heights as they come into view.
        const float end = target == TROUBLESHOOTING_TOP_TARGET ? 0.0f : AboutYPosition();
        float& y = panel->rectTransform().anchoredPosition.y;
        if (std::abs(y - end) <= SCROLL_END_DISTANCE) {
            EnableHelpButtons();
            co_return;
        }
        // Capped at 1 so that the panel does not overshoot. From 0 to 1200, half the duration
        // gives 600. At 1 it lands on the target, and the next pass ends the loop unless new row
        // heights have moved the target further than SCROLL_END_DISTANCE.
        const float t = std::min(1.0f, (engine().time().time - startTime) / SCROLL_DURATION_SEC);
        y = start + (end - start) * t;
        co_await engine::Seconds{SCROLL_STEP_SEC};
    }
}

// Brings the scroll area back in three spaced steps: enabled with inertia, then inertia off, then
// the normal settings. The scroll area is looked up again after each wait, since it may be gone by
// then.
engine::Routine SettingsSceneController::ReenableHelpScrolling() {
    co_await engine::Seconds{SCROLL_STEP_SEC};
    if (engine::ScrollRect* scroll = HelpScroll()) {
        scroll->SetEnabled(true);
        scroll->inertia = true;
    }
    co_await engine::Seconds{SCROLL_STEP_SEC};
    if (engine::ScrollRect* scroll = HelpScroll()) scroll->inertia = false;
    co_await engine::Seconds{SCROLL_STEP_SEC};
    // Has to come last: it leaves inertia on and restores the deceleration rate and wheel
    // sensitivity that DisableHelpButtons set to zero.
    SetHelpScrolling(true, HELP_DECELERATION_RATE, WHEEL_SENSITIVITY);
}

}  // namespace kelvan
