/*
 * Drives the settings scene through simulated clicks and touches and checks what it stores, shows,
 * plays and loads. Each test enters through EnterSettings on a fresh fixture, acts on objects by
 * name, and steps the engine so that timed work such as scene loads and scrolling can happen.
 * Order matters: flags meant to influence the scene are set before it is entered, and marks or
 * load counts are taken before the action they measure.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "app/Constants.h"
#include "app/GameManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "settings/VerticalStack.h"

namespace settingstest {
namespace {

using kelvan::AUDIO;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

using SettingsScene = SettingsFixture;

// The click clip depends on the flag after the switch: turning sound off silences its own click,
// turning it on lets the click through. The flag must therefore take effect before the clip is
// asked for; the other order would reverse both results.
TEST_F(SettingsScene, SwitchingSoundOffPlaysNoClickAndSwitchingItOnDoes) {
    EnterSettings();
    ASSERT_TRUE(ui.IsActive("OnAppSoundsButtonClicked/SoundIconOn"));
    std::size_t mark = audio->calls().size();
    ASSERT_TRUE(ui.Click("OnAppSoundsButtonClicked"));
    // Not(Contains) leaves room for other clips, while ElementsAre further down demands the click
    // and nothing else.
    EXPECT_THAT(PlayedSince(mark), Not(Contains("SFX SFX_ButtonPress")));
    EXPECT_EQ(settings->GetInt("MuteSFX"), 1);
    EXPECT_FALSE(ui.IsActive("OnAppSoundsButtonClicked/SoundIconOn"));
    EXPECT_FALSE(ui.IsActive("OnAppSoundsButtonClicked/SwitchOn"));

    mark = audio->calls().size();
    ASSERT_TRUE(ui.Click("OnAppSoundsButtonClicked"));
    EXPECT_THAT(PlayedSince(mark), ElementsAre("SFX SFX_ButtonPress"));
    EXPECT_EQ(settings->GetInt("MuteSFX"), 0);
    EXPECT_TRUE(ui.IsActive("OnAppSoundsButtonClicked/SoundIconOn"));
}

TEST_F(SettingsScene, TheSwitchesShowTheStoredFlagsAndMusicStoresItsOwn) {
    // The two flags start with opposite values, so a switch that read the other one's flag would
    // show the wrong icon.
    settings->SetInt("MuteSFX", 1);
    settings->SetInt("MuteMusic", 0);
    EnterSettings();
    EXPECT_FALSE(ui.IsActive("OnAppSoundsButtonClicked/SoundIconOn"));
    EXPECT_TRUE(ui.IsActive("OnAppMusicButtonClicked/MusicIconOn"));
    const std::size_t mark = audio->calls().size();
    ASSERT_TRUE(ui.Click("OnAppMusicButtonClicked"));
    EXPECT_EQ(settings->GetInt("MuteMusic"), 1);
    EXPECT_EQ(settings->GetInt("MuteSFX"), 1);
    EXPECT_FALSE(ui.IsActive("OnAppMusicButtonClicked/MusicIconOn"));
    // The click is silent because sound effects are muted, not because music was just switched
    // off.
    EXPECT_THAT(PlayedSince(mark), Not(Contains("SFX SFX_ButtonPress")));
}

TEST_F(SettingsScene, ChoosingALanguageStoresItAndReloadsTheSceneAfterTheClick) {
    EnterSettings();
    ASSERT_TRUE(ui.Click("invisibleLanguageButtonForTouching"));
    ASSERT_TRUE(ui.IsActive("languagesMenu"));
    EXPECT_FALSE(ui.IsActive("languageButton"));
    for (const char* label : {"English", "Français", "Deutsch", "Italiano", "Español", "Português"})
        EXPECT_TRUE(ui.IsActive(std::string("languagesMenuPanel/") + label)) << label;
    EXPECT_TRUE(ui.IsActive("English/Background"));
    EXPECT_FALSE(ui.IsActive("Deutsch/Background"));

    // Entering the scene was itself a load, so the count is taken afterwards and compared by
    // difference.
    const int loads = ScenesLoaded("SettingsScene");
    ASSERT_TRUE(ui.Click("Deutsch"));
    EXPECT_EQ(settings->GetString("Language"), "german");
    EXPECT_EQ(kelvan::LocalizationManager::Instance()->currentLanguage(), "german");
    EXPECT_EQ(ScenesLoaded("SettingsScene"), loads) << "not before the click has sounded";
    // The load waits for the click clip to end; the extra 0.1 s covers the frames around it.
    engine.StepSeconds(Duration(AUDIO::SFX_ButtonPress) + 0.1);
    EXPECT_EQ(ScenesLoaded("SettingsScene"), loads + 1);
    engine.StepFrames(2);
    EXPECT_EQ(controller().settingsState, kelvan::SettingsState::MAIN);
    EXPECT_EQ(Object("languageButton/Label").GetComponent<engine::Text>()->text, "Deutsch");
    EXPECT_EQ(Object("settingsMain/Heading").GetComponent<engine::Text>()->text, "Einstellungen");
    // The menu opens with the current language under the button.
    EXPECT_EQ(Object("languagesMenuPanel").rectTransform().anchoredPosition.y, 128);
}

TEST_F(SettingsScene, ChoosingTheCurrentLanguageStillStoresItAndReloads) {
    EnterSettings();
    // With the key gone while English is still in use, a stored value can come only from the
    // click, even though the choice changes nothing.
    settings->DeleteKey("Language");
    ASSERT_TRUE(ui.Click("invisibleLanguageButtonForTouching"));
    const int loads = ScenesLoaded("SettingsScene");
    ASSERT_TRUE(ui.Click("English"));
    EXPECT_EQ(settings->GetString("Language"), "english");
    engine.StepSeconds(Duration(AUDIO::SFX_ButtonPress) + 0.1);
    EXPECT_EQ(ScenesLoaded("SettingsScene"), loads + 1);
}

TEST_F(SettingsScene, ArrivingFromThePairingHelpOpensTheHelpWithoutAClickOnce) {
    game->SetIsPairingHelpClicked(true);
    // Taken before entering, since the help opens during entry and a click clip would fall there.
    const std::size_t mark = audio->calls().size();
    EnterSettings();
    EXPECT_EQ(controller().settingsState, kelvan::SettingsState::HELP);
    EXPECT_TRUE(ui.IsActive("settingsHelp"));
    EXPECT_FALSE(ui.IsActive("settingsMain"));
    EXPECT_THAT(PlayedSince(mark), Not(Contains("SFX SFX_ButtonPress")));
    // The flag is used up by the first visit; were it kept, the second visit below would open the
    // help again.
    EXPECT_FALSE(game->GetIsPairingHelpClicked());
    EnterSettings();
    EXPECT_EQ(controller().settingsState, kelvan::SettingsState::MAIN);
    EXPECT_TRUE(ui.IsActive("settingsMain"));
}

TEST_F(SettingsScene, TheHelpIsBuiltOncePerVisitFromTheSectionTable) {
    EnterSettings();
    ASSERT_TRUE(ui.Click("OnHelpButtonClicked"));
    engine.StepFrames(2);
    for (int section = 0; section < 10; ++section) {
        const auto headers = engine.FindAll("Section" + std::to_string(section), true);
        ASSERT_EQ(headers.size(), 1u) << section;
        const auto* label = headers.front()->GetComponent<engine::Text>();
        EXPECT_EQ(label->color, kelvan::Constants::BLUE_TEXT_RICHTEXT);
        // A text that still begins with HELP_ is a table key that was not translated.
        EXPECT_THAT(label->text, Not(::testing::StartsWith("HELP_"))) << "localized";
    }
    const auto* pairingPicture = Object("Section4Item11").GetComponent<engine::Image>();
    EXPECT_EQ(pairingPicture->sprite, "Sprites/Settings/Diagram_PairingButton");
    EXPECT_EQ(Object("Section4Item11").rectTransform().sizeDelta, (engine::Vector2{800, 450}));
    EXPECT_EQ(Object("Section5Item5").GetComponent<engine::Image>()->sprite,
              "Sprites/Settings/Diagram_Battery");
    // The terms add up to 12 + 6 + 3 + 12 = 33 spacers over the whole help, so a change to the
    // rows of the section table can change this sum.
    EXPECT_EQ(engine.FindAll("line_spacer", true).size(), 4u * 3 + 6 + 3 + 4u * 3);
    EXPECT_EQ(Object("Section4Item3").GetComponent<engine::Text>()->text,
              kelvan::LocalizationManager::Instance()->GetLocalizedText("HELP_05_01"));

    // Going back and opening the help again stays within one visit, so the rows must be reused; a
    // rebuild would give two objects named Section0.
    ASSERT_TRUE(ui.Click("OnBackButtonClicked"));
    EXPECT_EQ(controller().settingsState, kelvan::SettingsState::MAIN);
    ASSERT_TRUE(ui.Click("OnHelpButtonClicked"));
    EXPECT_EQ(engine.FindAll("Section0", true).size(), 1u) << "built once per visit";
    EXPECT_EQ(Object("troubleshootingPanel").rectTransform().anchoredPosition.y, 0);
    // The rows stack from the top in creation order, the way back to the top last.
    const engine::GameObject& panel = Object("troubleshootingPanel");
    // Starts below zero so that a first row at 0 passes the strict comparison; two rows at the
    // same height fail it.
    float previous = -1;
    for (std::size_t i = 0; i < panel.childCount(); ++i) {
        const float top = kelvan::VerticalStack::TopOf(*panel.GetChild(i));
        EXPECT_GT(top, previous) << panel.GetChild(i)->name();
        previous = top;
    }
    EXPECT_EQ(panel.GetChild(panel.childCount() - 1)->name(), "OnTroubleshootingButtonClicked");
}

TEST_F(SettingsScene, TheAboutTabScrollsToTheAboutSectionWithTheTabsAndScrollingOffMeanwhile) {
    EnterSettings();
    ASSERT_TRUE(ui.Click("OnHelpButtonClicked"));
    engine.StepSeconds(1);
    ASSERT_TRUE(ui.Click("OnAboutButtonClicked"));
    auto* scroll = Object("settingsTroubleshootingText").GetComponent<engine::ScrollRect>();
    auto* about = Object("OnAboutButtonClicked").GetComponent<engine::Button>();
    // Tabs and scrolling are blocked from the click on, so this is checked before any time is
    // stepped.
    EXPECT_FALSE(about->interactable());
    EXPECT_FALSE(scroll->enabled());
    EXPECT_EQ(about->normalColor, kelvan::Constants::HIGHLIGHT_BLUE_FILL);
    engine.StepSeconds(1.0);
    // Measured when the scroll began: the about header's place in the stacked rows.
    const float target = controller().aboutYPosition;
    EXPECT_EQ(target, kelvan::VerticalStack::TopOf(Object("Section3")));
    EXPECT_GT(target, 500) << "the about section lies below the first three";
    // One second in, the panel must be near the middle: with a target of 1000 it would have to lie
    // between 300 and 700. This catches a jump straight to the target as well as a scroll that has
    // not begun.
    const float halfway = Object("troubleshootingPanel").rectTransform().anchoredPosition.y;
    EXPECT_GT(halfway, 0.3f * target);
    EXPECT_LT(halfway, 0.7f * target);
    EXPECT_FALSE(about->interactable());
    // At most the scroll's length and one step, then the re-enabling steps.
    engine.StepSeconds(1.1 + 0.2);
    EXPECT_NEAR(Object("troubleshootingPanel").rectTransform().anchoredPosition.y, target, 10.0f);
    EXPECT_TRUE(about->interactable());
    EXPECT_TRUE(scroll->enabled());
    EXPECT_TRUE(scroll->inertia);
    EXPECT_EQ(scroll->decelerationRate, 0.8f);
    EXPECT_GT(scroll->scrollSensitivity, 50.0f) << "a wheel notch moves a line or two";
}

TEST_F(SettingsScene, BackReturnsToTheMainWindowThenLeavesForTheMainMenu) {
    EnterSettings();
    for (const char* window :
         {"OnHelpButtonClicked", "OnPrivacyPolicyButtonClicked", "OnUserAgreementButtonClicked"}) {
        SCOPED_TRACE(window);
        ASSERT_TRUE(ui.Click(window));
        EXPECT_FALSE(ui.IsActive("settingsMain"));
        // Taken after the window has opened, so the click that opened it is not in the list.
        const std::size_t mark = audio->calls().size();
        ui.PressBack();
        EXPECT_THAT(PlayedSince(mark), ElementsAre("SFX SFX_Back"));
        EXPECT_TRUE(ui.IsActive("settingsMain"));
        EXPECT_EQ(controller().settingsState, kelvan::SettingsState::MAIN);
    }
    // From the main window the same button that closes the help leaves the scene; the wait covers
    // the back clip and 1.5 s for the loading that follows.
    ASSERT_TRUE(ui.Click("OnBackButtonClicked"));
    engine.StepSeconds(Duration(AUDIO::SFX_Back) + 1.5);
    EXPECT_EQ(ActiveScene(), "MainMenuScene");
}

}  // namespace
}  // namespace settingstest

namespace settingstest {
namespace {

TEST_F(SettingsScene, TheLanguageButtonAndTheMenuRowsTakeThePressedBlueWhileTouched) {
    EnterSettings();
    auto& button = *Object("languageButton").GetComponent<engine::Image>();
    // Touches go to the invisible button, while the tint shows on the image of languageButton.
    const engine::Vector2 centre = Object("invisibleLanguageButtonForTouching").ScreenCenter();
    ui.PointerDown(centre);
    engine.StepFrames(1);
    EXPECT_EQ(button.color, kelvan::Constants::NORMAL_BUTTON_PRESSED_COLOR);
    // Released where it was pressed, which completes a click: the tint ends and the menu opens.
    ui.PointerUp(centre);
    engine.StepFrames(1);
    EXPECT_EQ(button.color, engine::Color::White());
    ASSERT_TRUE(ui.IsActive("languagesMenu")) << "the press still opened the menu";

    auto& label = *Object("languagesMenuPanel/Italiano/Label").GetComponent<engine::Text>();
    EXPECT_EQ(label.color, engine::Color::White());
    // The touch is not released, so Italiano is not chosen and no reload replaces the label that
    // is read next.
    ui.PointerDown(Object("languagesMenuPanel/Italiano").ScreenCenter());
    engine.StepFrames(1);
    EXPECT_EQ(label.color, kelvan::Constants::NORMAL_BUTTON_PRESSED_COLOR);
}

}  // namespace
}  // namespace settingstest
