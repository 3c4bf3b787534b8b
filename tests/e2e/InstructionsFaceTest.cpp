// The instructions that open each toy scene are read by a parent to a child: their body is set
// in the plain face that the popups use, in sentence case, not in the display face's capitals.
#include <gtest/gtest.h>

#include <string>

#include "app/SceneNames.h"
#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "tests/e2e/FreshHeadlessApp.h"

namespace e2e {
namespace {

namespace names = kelvan::SceneNames;

TEST(InstructionsFace, EveryInstructionsBodyIsInThePlainFace) {
    FreshHeadlessApp app;
    engine::Engine& engine = app.engine();
    struct Case {
        std::string_view scene;
        const char* panel;
    };
    const Case cases[] = {
        {names::BuddyControlScene, "instructions"},
        {names::UnderTheHoodScene, "instructions"},
        {names::FindTheBallScene, "instructionsPopup"},
        {names::HotAndColdScene, "instructionsPopup"},
        {names::ImpressionsScene, "instructions"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(engine.LoadScene(c.scene)) << c.scene;
        engine.StepSeconds(1);
        const auto panels = engine.FindAll(c.panel, true);
        ASSERT_EQ(panels.size(), 1u) << c.scene;
        const engine::GameObject* body = panels.front()->Find("Text");
        ASSERT_NE(body, nullptr) << c.scene;
        const auto* text = body->GetComponent<engine::Text>();
        ASSERT_NE(text, nullptr) << c.scene;
        EXPECT_EQ(text->font, kelvan::LocalizationManager::PLAIN_TEXT_FONT) << c.scene;
        EXPECT_TRUE(text->enableAutoSizing) << c.scene << ": the wider face must shrink to fit";
    }
}

// Any text of a sentence or more that a player or a parent meets is body copy, set in the plain
// face; the display face's capitals are for headings, buttons and short labels.
TEST(InstructionsFace, EveryLongTextOfThePlayersScenesIsInThePlainFace) {
    FreshHeadlessApp app;
    engine::Engine& engine = app.engine();
    constexpr std::size_t kSentence = 90;
    int long_texts = 0;
    for (const std::string_view scene :
         {names::SplashScene, names::MainMenuScene, names::PlayMenuScene, names::BuddyControlScene,
          names::UnderTheHoodScene, names::SettingsScene, names::PhotoboothScene,
          names::FindTheBallScene, names::HotAndColdScene, names::ImpressionsScene,
          names::PairingScene}) {
        ASSERT_TRUE(engine.LoadScene(scene)) << scene;
        engine.StepSeconds(1);
        const auto* words = kelvan::LocalizationManager::Instance();
        ASSERT_NE(words, nullptr);
        for (const engine::Text* text : engine.FindObjectsOfType<engine::Text>(true)) {
            // A label not shown yet still holds its key.
            const std::string shown = words->GetLocalizedText(text->text);
            if (shown.size() < kSentence || shown.find(' ') == std::string::npos) continue;
            ++long_texts;
            EXPECT_EQ(text->font, kelvan::LocalizationManager::PLAIN_TEXT_FONT)
                << scene << ": " << text->gameObject().Path() << " \"" << shown.substr(0, 40)
                << "…\"";
        }
    }
    EXPECT_GT(long_texts, 10);
}

}  // namespace
}  // namespace e2e
