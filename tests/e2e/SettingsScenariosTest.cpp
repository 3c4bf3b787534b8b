#include <gtest/gtest.h>

#include <string>

#include "AppRun.h"
#include "backends/desktop/FileSettingsStore.h"

namespace e2e {
namespace {

constexpr const char* kProductPage = "https://toys.example/kelvan";
constexpr const char* kLegalRoot = "https://legal.example/";

const Where kSettings{"scene", "SettingsScene"};
const Where kMainMenu{"scene", "MainMenuScene"};
const Where kBrowser = Where::Has("browser");
const Where kClick{"clip", "SFX_ButtonPress"};

// The deployment's addresses, written into the data folder before the app starts.
void SetAddresses(const std::filesystem::path& dataDir) {
    backends::FileSettingsStore settings(dataDir / "settings");
    settings.SetString("website.learnAboutToy", kProductPage);
    settings.SetString("website.legalDocuments", kLegalRoot);
    ASSERT_TRUE(settings.Save());
}

std::string StoredLanguage(const std::filesystem::path& dataDir) {
    backends::FileSettingsStore settings(dataDir / "settings");
    return settings.GetString("Language");
}

TEST(SettingsScenarios, FrenchChosenInTheSettingsReloadsTheSceneAndTheNextVoiceLineIsFrench) {
    DataDir data;
    const AppRun run = RunScenario("settings_language.jsonl", data.Path());
    ASSERT_EQ(run.status, 0) << run.Dump();
    const Where englishHello = Where("channel", "VO")
                                   .And("clip", "Ch3_Final_DxVox_BX_Hello")
                                   .And("resource", "Audio/VO/English/Ch3_Final_DxVox_BX_Hello");
    // Main menu, settings, the reload in French, back to the main menu and its next hello.
    const std::size_t first = run.trace.IndexOf(kSettings);
    ASSERT_NE(first, Trace::npos) << run.Dump();
    const std::size_t reload = run.trace.IndexOf(kSettings, first + 1);
    ASSERT_NE(reload, Trace::npos) << "the scene did not load again\n" << run.Dump();
    const std::size_t menu = run.trace.IndexOf(kMainMenu, reload);
    ASSERT_NE(menu, Trace::npos) << run.Dump();
    const std::size_t hello = run.trace.IndexOf(Where("channel", "VO"), menu);
    ASSERT_NE(hello, Trace::npos) << run.Dump();
    EXPECT_TRUE(run.trace.Holds(hello, Where::StartsWith("resource", "Audio/VO/French/")))
        << run.Dump();
    EXPECT_EQ(run.trace.IndexOf(englishHello, menu), Trace::npos) << run.Dump();
    // The click of the choice comes before the reload.
    EXPECT_NE(run.trace.IndexOf(kClick, first + 1), Trace::npos);
    EXPECT_LT(run.trace.IndexOf(kClick, first + 1), reload);
    EXPECT_EQ(StoredLanguage(data.Path()), "french");
}

TEST(SettingsScenarios, TheHelpScrollsToItsEndAndBackAndBackReturnsToTheMainMenu) {
    DataDir data;
    const AppRun run = RunScenario("settings_help.jsonl", data.Path());
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_TRUE(run.trace.HasInOrder(
        {kMainMenu, kSettings, {"clip", "SFX_Back"}, {"clip", "SFX_Back"}, kMainMenu}))
        << run.Dump();
    EXPECT_EQ(run.trace.Count(kBrowser), 0);
}

TEST(SettingsScenarios, TheGateOpensTheProductPageOnlyForABirthDateThirteenYearsBack) {
    DataDir data;
    SetAddresses(data.Path());
    const AppRun run = RunScenario("parental_gate.jsonl", data.Path());
    ASSERT_EQ(run.status, 0) << run.Dump();
    // The first showing (a birth date this year) is cancelled; the second opens the page.
    const Where shown{"shown", "parentalGatePopup"};
    const Where hidden{"hidden", "parentalGatePopup"};
    const std::size_t firstShown = run.trace.IndexOf(shown);
    const std::size_t firstHidden = run.trace.IndexOf(hidden, firstShown);
    const std::size_t secondShown = run.trace.IndexOf(shown, firstHidden);
    ASSERT_NE(secondShown, Trace::npos) << run.Dump();
    EXPECT_EQ(run.trace.IndexOf(kBrowser), run.trace.IndexOf(kBrowser, secondShown));
    EXPECT_EQ(run.trace.Count(kBrowser), 1) << run.Dump();
    EXPECT_EQ(run.trace.Count({"browser", kProductPage}), 1) << run.Dump();
    EXPECT_EQ(run.trace.Count({"analytics", "Passed_AgeGate_To_ProductPage"}), 1) << run.Dump();
    EXPECT_TRUE(run.trace.HasInOrder({{"analytics", "Passed_AgeGate_To_ProductPage"}, hidden}));
}

TEST(SettingsScenarios, ThePairingHelpButtonOpensTheHelpAndBackLeadsToTheSettings) {
    DataDir data;
    const AppRun run = RunScenario("pairing_help.jsonl", data.Path());
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_TRUE(run.trace.HasInOrder({{"shown", "toyNotDetectedPopup"},
                                      {"hidden", "toyNotDetectedPopup"},
                                      kSettings,
                                      {"clip", "SFX_Back"}}))
        << run.Dump();
    // Arriving from the pairing help opens the help without a click of its own.
    const std::size_t settings = run.trace.IndexOf(kSettings);
    EXPECT_EQ(run.trace.IndexOf(kClick, settings), Trace::npos) << run.Dump();
}

TEST(SettingsScenarios, TheUserAgreementJumpsToItsSectionsAndAPrivacyLinkPassesTheGate) {
    DataDir data;
    SetAddresses(data.Path());
    const AppRun run = RunScenarioInWindow("legal_pages.jsonl", data.Path());
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_EQ(run.trace.Count(kBrowser), 1) << run.Dump();
    EXPECT_EQ(run.trace.Count(
                  {"browser", std::string(kLegalRoot) + "en-us/legal/app_esrb_privacy#Corvax"}),
              1)
        << run.Dump();
}

}  // namespace
}  // namespace e2e
