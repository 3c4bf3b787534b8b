#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LocalizationFixture.h"
#include "engine/ui/Text.h"
#include "localization/LocalizePlainText.h"
#include "localization/LocalizeRichText.h"
#include "localization/LocalizeRichText_AddPrefix.h"
#include "localization/RichTextLabel.h"

namespace localizationtest {
namespace {

using engine::LogLevel;
using kelvan::LocalizeRichText;
using kelvan::MATERIAL_COLOR;
using kelvan::RichTextLabel;

constexpr const char* kSceneFont = "Fonts/BEBASNEUE REGULAR SDF GLOW";
constexpr const char* kSceneMaterial = "Fonts/BEBASNEUE REGULAR SDF GLOW WHITE";
constexpr const char* kCjkFont = "Fonts/NotoSansCJK-Regular SDF GLOW";

struct LocalizedText : LocalizationFixture {
    LocalizedText() {
        WriteTable("english", "GREETING|Hello;|||\nLIST|\u2022 one\n\u2022two;|||\n");
        WriteTable("french", "GREETING|Bonjour;|||\n");
        WriteTable("japanese", "GREETING|Konnichiwa;|||\n");
        WriteTable("russian", "GREETING|Privet;|||\n");
    }

    // A rich-text label laid out with a key, as a scene builder makes one.
    template <typename Localizer = LocalizeRichText>
    Localizer& RichLabel(const std::string& key, MATERIAL_COLOR color = MATERIAL_COLOR::NONE) {
        auto& object = engine.CreateObject("Label_" + key);
        auto& label = object.AddComponent<RichTextLabel>();
        label.text = key;
        label.font = kSceneFont;
        label.fontMaterial = kSceneMaterial;
        label.characterSpacing = 5.0f;
        label.fontSizeMax = 40.0f;
        auto& localizer = object.AddComponent<Localizer>();
        localizer.materialColor = color;
        return localizer;
    }
};

TEST_F(LocalizedText, LabelShowsTheTextOfItsKeyOnceItStarts) {
    manager->SetCurrentLanguage("english");
    auto& known = RichLabel("GREETING");
    auto& unknown = RichLabel("NO_SUCH_KEY");
    EXPECT_EQ(known.richText->text, "GREETING") << "nothing changes before the label starts";

    engine.StepFrames(1);
    EXPECT_EQ(known.stringID, "GREETING");
    EXPECT_EQ(known.richText->text, "Hello");
    EXPECT_EQ(unknown.richText->text, "NO_SUCH_KEY");
}

TEST_F(LocalizedText, BulletsBecomeSpritesAndIndentOnlyInTheSettingsScene) {
    struct Case {
        const char* scene;
        const char* shown;
    };
    const std::vector<Case> cases{
        {"MainMenuScene", "<sprite=0>one\n\u2022two"},
        {"SettingsScene", "<sprite=0><indent=30.0>one\n<sprite=0><indent=30.0>two"},
    };
    manager->SetCurrentLanguage("english");
    for (const Case& c : cases) {
        engine.RegisterScene(c.scene, [](engine::Engine& e) {
            auto& object = e.CreateObject("HelpRow");
            object.AddComponent<RichTextLabel>().text = "LIST";
            object.AddComponent<LocalizeRichText>();
        });
        engine.LoadScene(c.scene);
        engine.StepFrames(2);
        auto* row = engine.Find("HelpRow");
        ASSERT_NE(row, nullptr) << c.scene;
        EXPECT_EQ(row->GetComponent<RichTextLabel>()->text, c.shown) << c.scene;
    }
}

TEST_F(LocalizedText, LatinLanguageKeepsTheSceneFontAndMaterialWhateverTheColour) {
    manager->SetCurrentLanguage("english");
    std::vector<LocalizeRichText*> labels;
    for (int color = 0; color <= 8; ++color)
        labels.push_back(&RichLabel("GREETING", static_cast<MATERIAL_COLOR>(color)));
    engine.StepFrames(1);
    for (const LocalizeRichText* l : labels) {
        EXPECT_EQ(l->richText->font, kSceneFont) << static_cast<int>(l->materialColor);
        EXPECT_EQ(l->richText->fontMaterial, kSceneMaterial) << static_cast<int>(l->materialColor);
        EXPECT_EQ(l->richText->characterSpacing, 5.0f);
        EXPECT_EQ(l->richText->fontSizeMax, 40.0f);
    }
}

TEST_F(LocalizedText, CjkLanguageSwitchesFontMaterialSpacingAndLargestSize) {
    manager->SetCurrentLanguage("japanese");
    auto& blue = RichLabel("GREETING", MATERIAL_COLOR::BLUE);
    auto& smallYellow = RichLabel("GREETING", MATERIAL_COLOR::SM_YELLOW);
    auto& red = RichLabel("GREETING", MATERIAL_COLOR::RED);
    engine.StepFrames(1);

    for (const LocalizeRichText* l : {&blue, &smallYellow, &red}) {
        EXPECT_EQ(l->richText->text, "Konnichiwa");
        EXPECT_EQ(l->richText->font, kCjkFont);
        EXPECT_EQ(l->richText->characterSpacing, 0.0f);
        EXPECT_EQ(l->richText->fontSizeMax, 38.0f);
    }
    EXPECT_EQ(blue.richText->fontMaterial, std::string(kCjkFont) + " BLUE");
    EXPECT_EQ(smallYellow.richText->fontMaterial, std::string(kCjkFont) + " YELLOW SM");
    EXPECT_EQ(red.richText->fontMaterial, kSceneMaterial) << "red has no glow material";
}

TEST_F(LocalizedText, CyrillicFontKeepsTheLaidOutSpacingAndSize) {
    manager->SetCurrentLanguage("russian");
    auto& label = RichLabel("GREETING", MATERIAL_COLOR::WHITE);
    engine.StepFrames(1);
    EXPECT_EQ(label.richText->font, "Fonts/Bebas_Neue_Cyrillic SDF GLOW");
    EXPECT_EQ(label.richText->fontMaterial, "Fonts/Bebas_Neue_Cyrillic SDF GLOW WHITE");
    EXPECT_EQ(label.richText->characterSpacing, 5.0f);
    EXPECT_EQ(label.richText->fontSizeMax, 40.0f);
}

TEST_F(LocalizedText, PrefixAndSuffixSurroundTheTextAndBoldGetsTheBoldCjkMaterial) {
    struct Case {
        const char* language;
        const char* prefix;
        const char* shown;
        std::string material;
    };
    const std::vector<Case> cases{
        {"english", "<b>", "<b>Hello!", kSceneMaterial},
        {"japanese", "<b>", "<b>Konnichiwa!", "Fonts/NotoSansCJK-Regular SDF GLOW BOLD"},
        {"japanese", "<i>", "<i>Konnichiwa!", std::string(kCjkFont) + " BLUE"},
    };
    for (const Case& c : cases) {
        manager->SetCurrentLanguage(c.language);
        auto& label =
            RichLabel<kelvan::LocalizeRichText_AddPrefix>("GREETING", MATERIAL_COLOR::BLUE);
        label.prefix = c.prefix;
        label.suffix = "!";
        engine.StepFrames(1);
        EXPECT_EQ(label.localizedText, c.shown) << c.language << " " << c.prefix;
        EXPECT_EQ(label.richText->text, c.shown) << c.language << " " << c.prefix;
        EXPECT_EQ(label.richText->fontMaterial, c.material) << c.language << " " << c.prefix;
    }
}

TEST_F(LocalizedText, StartedLabelsKeepTheirTextUntilUpdatedAfterALanguageChange) {
    manager->SetCurrentLanguage("english");
    auto& label = RichLabel("GREETING");
    engine.StepFrames(1);

    manager->SetCurrentLanguage("french");
    engine.StepFrames(1);
    EXPECT_EQ(label.richText->text, "Hello");

    label.UpdateText();
    EXPECT_EQ(label.richText->text, "Bonjour");
    EXPECT_TRUE(log.Has(LogLevel::Information, "stringID : GREETING"));
}

TEST_F(LocalizedText, UpdateBeforeStartLeavesTheKeyInPlace) {
    manager->SetCurrentLanguage("english");
    auto& label = RichLabel("GREETING");
    label.UpdateText();
    EXPECT_EQ(label.richText->text, "GREETING");
    EXPECT_FALSE(log.Has(LogLevel::Information, "stringID : "));
}

TEST_F(LocalizedText, LocalizerWithoutALabelSaysHowToFixItAndDoesNothing) {
    manager->SetCurrentLanguage("english");
    auto& object = engine.CreateObject("Bare");
    auto& localizer = object.AddComponent<LocalizeRichText>();
    engine.StepFrames(1);
    localizer.UpdateText();
    EXPECT_EQ(localizer.richText, nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "finds no RichTextLabel on its object"));
}

TEST_F(LocalizedText, PlainLabelLocalizesAndTakesThePlainFontOnlyForNonLatinLanguages) {
    struct Case {
        const char* language;
        const char* shown;
        const char* font;
    };
    const std::vector<Case> cases{
        {"english", "Hello", "Fonts/Arial"},
        {"japanese", "Konnichiwa", "Fonts & Materials/ARIAL SDF"},
    };
    for (const Case& c : cases) {
        manager->SetCurrentLanguage(c.language);
        auto& object = engine.CreateObject("PlainLabel");
        auto& text = object.AddComponent<engine::Text>();
        text.text = "GREETING";
        text.font = "Fonts/Arial";
        text.richText = false;
        auto& localizer = object.AddComponent<kelvan::LocalizePlainText>();
        EXPECT_EQ(text.font, c.font) << c.language << ": the font is chosen on waking";
        engine.StepFrames(1);
        EXPECT_EQ(localizer.stringID, "GREETING");
        EXPECT_EQ(text.text, c.shown) << c.language;
    }
    EXPECT_TRUE(log.Has(LogLevel::Information,
                        "ERROR: LocalizePlainText scene " + engine.GetActiveScene()->name() +
                            " trying to localize text to an OTF font: PlainLabel (Text)"));
}

}  // namespace
}  // namespace localizationtest
