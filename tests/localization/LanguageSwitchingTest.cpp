#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LocalizationFixture.h"
#include "localization/FontInfo.h"

namespace localizationtest {
namespace {

using engine::LogLevel;
using kelvan::FontInfo;

struct LanguageSwitching : LocalizationFixture {
    LanguageSwitching() {
        WriteTable("english", "HELLO|Hello;|||\nBYE|Goodbye;|||\n");
        WriteTable("french", "HELLO|Bonjour;|||\n");
        WriteTable("russian", "HELLO|Privet;|||\n");
    }
};

TEST_F(LanguageSwitching, StartsWithoutLanguageTableOrFontSet) {
    EXPECT_EQ(manager->currentLanguage(), "");
    EXPECT_TRUE(manager->isUsingDefaultFont);
    EXPECT_EQ(manager->GetCurrentFontInfo(), FontInfo());
    EXPECT_EQ(manager->GetLocalizedText("HELLO"), "HELLO");
    EXPECT_EQ(manager->GetCurrentRichTextFont(), "");
    EXPECT_TRUE(log.Has(LogLevel::Error, "set the current language first"));
}

TEST_F(LanguageSwitching, NewLanguageLoadsItsTableAndTellsListenersOnce) {
    manager->SetCurrentLanguage("english");
    EXPECT_EQ(manager->currentLanguage(), "english");
    EXPECT_EQ(manager->GetLocalizedText("HELLO"), "Hello");
    EXPECT_EQ(voiceOverReloads, 1);
    EXPECT_EQ(languageChanges, 1);

    manager->SetCurrentLanguage("french");
    EXPECT_EQ(manager->GetLocalizedText("HELLO"), "Bonjour");
    EXPECT_FALSE(manager->TextLookupHasKey("BYE")) << "the old table is emptied first";
    EXPECT_EQ(manager->GetLocalizedText("BYE"), "BYE");
    EXPECT_EQ(voiceOverReloads, 2);
    EXPECT_EQ(languageChanges, 2);
}

TEST_F(LanguageSwitching, SettingTheCurrentLanguageAgainReloadsNothing) {
    manager->SetCurrentLanguage("english");
    WriteTable("english", "HELLO|Changed on disk;|||\n");
    manager->SetCurrentLanguage("english");
    EXPECT_EQ(manager->GetLocalizedText("HELLO"), "Hello");
    EXPECT_EQ(voiceOverReloads, 1);
    EXPECT_EQ(languageChanges, 1);
}

TEST_F(LanguageSwitching, KeysAreCaseSensitiveAndAMissingKeyComesBackAsAsked) {
    manager->SetCurrentLanguage("english");
    EXPECT_TRUE(manager->TextLookupHasKey("HELLO"));
    EXPECT_FALSE(manager->TextLookupHasKey("hello"));
    EXPECT_EQ(manager->GetLocalizedText("hello"), "hello");
    EXPECT_EQ(manager->GetLocalizedText("NOT_THERE"), "NOT_THERE");
    EXPECT_EQ(manager->GetLocalizedText(""), "");
}

TEST_F(LanguageSwitching, CyrillicFontSetForRussianAndBackToTheDefaultForEnglish) {
    manager->SetCurrentLanguage("russian");
    EXPECT_FALSE(manager->GetIsUsingDefaultFont());
    EXPECT_EQ(manager->GetCurrentFontInfo(), FontInfo("Bebas_Neue_Cyrillic SDF GLOW"));
    EXPECT_EQ(manager->GetCurrentRichTextFont(), "Fonts/Bebas_Neue_Cyrillic SDF GLOW");

    manager->SetCurrentLanguage("english");
    EXPECT_TRUE(manager->GetIsUsingDefaultFont());
    EXPECT_EQ(manager->GetCurrentFontInfo(), manager->defaultFontInfo);
    EXPECT_EQ(manager->GetCurrentRichTextFont(), "Fonts/BEBASNEUE REGULAR SDF GLOW");
}

TEST_F(LanguageSwitching, MissingTableEmptiesTheLookupAndKeepsFontSetAndListenersAsTheyWere) {
    manager->SetCurrentLanguage("russian");
    manager->SetCurrentLanguage("japanese");  // no table for it

    EXPECT_EQ(manager->currentLanguage(), "japanese");
    EXPECT_FALSE(manager->TextLookupHasKey("HELLO"));
    EXPECT_EQ(manager->GetLocalizedText("HELLO"), "HELLO");
    EXPECT_EQ(manager->GetCurrentFontInfo(), manager->russianFontInfo)
        << "the font set is not switched";
    EXPECT_FALSE(manager->isUsingDefaultFont);
    EXPECT_EQ(voiceOverReloads, 1);
    EXPECT_EQ(languageChanges, 1);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Localization/strings_japanese"));

    manager->SetCurrentLanguage("english");
    EXPECT_EQ(manager->GetLocalizedText("HELLO"), "Hello") << "a later language loads again";
}

TEST_F(LanguageSwitching, RepeatedKeyKeepsTheRecordsBeforeItAndSwitchesNothingElse) {
    WriteTable("german", "A|1;|||\nB|2;|||\nA|3;|||\nC|4;|||\n");
    manager->SetCurrentLanguage("russian");
    manager->SetCurrentLanguage("german");

    EXPECT_EQ(manager->GetLocalizedText("A"), "1");
    EXPECT_EQ(manager->GetLocalizedText("B"), "2");
    EXPECT_FALSE(manager->TextLookupHasKey("C"));
    EXPECT_EQ(manager->GetCurrentFontInfo(), manager->russianFontInfo);
    EXPECT_EQ(voiceOverReloads, 1);
    EXPECT_EQ(languageChanges, 1);
    EXPECT_TRUE(log.Has(LogLevel::Error, "repeats the key \"A\""));
}

TEST_F(LanguageSwitching, CodeInAnotherLetterCaseStillFindsItsTable) {
    manager->SetCurrentLanguage("French");
    EXPECT_EQ(manager->currentLanguage(), "French");
    EXPECT_EQ(manager->GetLocalizedText("HELLO"), "Bonjour");
}

TEST_F(LanguageSwitching, VoiceOverReloadDoesNotWaitForLanguageListeners) {
    manager->OnLanguageChange.UnsubscribeAll();
    manager->SetCurrentLanguage("english");
    EXPECT_EQ(voiceOverReloads, 1);
}

TEST_F(LanguageSwitching, SurvivesSceneLoadsWithItsLanguage) {
    engine.RegisterScene("Next", [](engine::Engine& e) { e.CreateObject("Other"); });
    manager->SetCurrentLanguage("french");
    engine.LoadScene("Next");
    engine.StepFrames(2);
    ASSERT_EQ(kelvan::LocalizationManager::Instance(), manager);
    EXPECT_EQ(manager->GetLocalizedText("HELLO"), "Bonjour");
}

struct FontCase {
    const char* code;
    const char* fontName;
    bool isDefault;
};

TEST_F(LanguageSwitching, EachLanguageGetsItsFontSet) {
    const std::vector<FontCase> cases{
        {"english", "BEBASNEUE REGULAR SDF GLOW", true},
        {"french", "BEBASNEUE REGULAR SDF GLOW", true},
        {"german", "BEBASNEUE REGULAR SDF GLOW", true},
        {"italian", "BEBASNEUE REGULAR SDF GLOW", true},
        {"spanish", "BEBASNEUE REGULAR SDF GLOW", true},
        {"portuguese", "BEBASNEUE REGULAR SDF GLOW", true},
        {"russian", "Bebas_Neue_Cyrillic SDF GLOW", false},
        {"japanese", "NotoSansCJK-Regular SDF GLOW", false},
        {"chinese_simplified", "NotoSansCJK-Regular SDF GLOW", false},
        {"chinese_traditional", "NotoSansCJK-Regular SDF GLOW", false},
        {"korean", "NotoSansCJK-Regular SDF GLOW", false},
        {"dutch", "BEBASNEUE REGULAR SDF GLOW", true},
        {"Russian", "BEBASNEUE REGULAR SDF GLOW", true},
    };
    // Alternate with a language of the other kind, so that each case really switches.
    WriteTable("dutch", "HELLO|Hallo;|||\n");
    for (const FontCase& c : cases) {
        WriteTable(c.code, "HELLO|x;|||\n");
        manager->SetCurrentLanguage(c.isDefault ? "russian" : "english");
        manager->SetCurrentLanguage(c.code);
        EXPECT_EQ(manager->GetCurrentFontInfo(), FontInfo(c.fontName)) << c.code;
        EXPECT_EQ(manager->isUsingDefaultFont, c.isDefault) << c.code;
    }
}

}  // namespace
}  // namespace localizationtest
