#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "SettingsFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichTextMarkup.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLinks.h"
#include "menus/MainMenuController.h"

namespace settingstest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Presses every control of the settings scene, the main menu and the pairing popups that a
// person can reach, each from a fresh start, and every link of every text: none opens an
// address; the ones meant to lead outside show the gate, and only passing it opens the page.
struct GateWalk : SettingsFixture {
    // How a screen is reached from a fresh settings scene.
    struct Screen {
        const char* name;
        std::function<void()> open;
    };

    std::set<std::string> reachedTheGate;

    std::vector<Screen> Screens() {
        const auto click = [this](const char* button) {
            return [this, button] { ASSERT_TRUE(ui.Click(button)) << button; };
        };
        return {{"main", [] {}},
                {"help", click("OnHelpButtonClicked")},
                {"privacy", click("OnPrivacyPolicyButtonClicked")},
                {"agreement", click("OnUserAgreementButtonClicked")},
                {"maker site", click("OnCorvaxSiteButtonClicked")},
                {"language menu", click("invisibleLanguageButtonForTouching")}};
    }

    std::vector<engine::Button*> ShownButtons() const {
        std::vector<engine::Button*> shown;
        for (engine::Button* b : engine.FindObjectsOfType<engine::Button>())
            if (b->gameObject().activeInHierarchy() && b->IsInteractable() &&
                !b->gameObject().IsChildOf(*gate))
                shown.push_back(b);
        return shown;
    }
    std::vector<engine::Text*> ShownTexts() const {
        std::vector<engine::Text*> shown;
        for (engine::Text* t : engine.FindObjectsOfType<engine::Text>())
            if (t->gameObject().activeInHierarchy() && !engine::RichTextLinkIds(t->text).empty())
                shown.push_back(t);
        return shown;
    }

    // Lets what the press started run, then checks that nothing was opened.
    void Settle(const std::string& what) {
        engine.StepSeconds(3);
        EXPECT_THAT(browser->opened, IsEmpty()) << what << " opened an address";
        if (gate->activeSelf()) {
            reachedTheGate.insert(what);
            gate->SetActive(false);
        }
        engine.StepFrames(1);
    }

    // Lays out the label's links as a renderer would and presses the one at that index.
    void PressLink(engine::Text& label, std::size_t index) {
        const engine::Vector2 centre = label.gameObject().ScreenCenter();
        label.linkBoxes = {{static_cast<int>(index), {centre.x - 50, centre.y - 5, 100, 10}}};
        ui.PointerDown(centre);
        engine.StepFrames(1);
        ui.PointerUp(centre);
        engine.StepFrames(1);
    }
};

TEST_F(GateWalk, NoControlOpensAnAddressWithoutPassingTheGate) {
    int pressed = 0;
    for (const Screen& screen : Screens()) {
        EnterSettings();
        screen.open();
        engine.StepFrames(2);
        const std::size_t buttons = ShownButtons().size();
        const std::size_t texts = ShownTexts().size();
        ASSERT_GT(buttons, 0u) << screen.name;
        for (std::size_t i = 0; i < buttons; ++i) {
            EnterSettings();
            screen.open();
            engine.StepFrames(2);
            engine::Button& button = *ShownButtons().at(i);
            const std::string what = std::string(screen.name) + ": " + button.gameObject().Path();
            button.onClick.Raise();
            ++pressed;
            Settle(what);
        }
        for (std::size_t t = 0; t < texts; ++t) {
            EnterSettings();
            screen.open();
            engine.StepFrames(2);
            const std::size_t links = engine::RichTextLinkIds(ShownTexts().at(t)->text).size();
            for (std::size_t l = 0; l < links; ++l) {
                engine::Text& label = *ShownTexts().at(t);
                const std::string what = std::string(screen.name) + ": " +
                                         label.gameObject().name() + " link " +
                                         engine::LinkId(label, static_cast<int>(l));
                PressLink(label, l);
                ++pressed;
                Settle(what);
            }
        }
    }

    // The main menu's panels and the pairing popup's product-page button.
    engine.LoadScene(kelvan::SceneNames::MainMenuScene);
    engine.StepFrames(2);
    const std::size_t menuButtons = ShownButtons().size();
    for (std::size_t i = 0; i < menuButtons; ++i) {
        engine.LoadScene(kelvan::SceneNames::MainMenuScene);
        engine.StepFrames(2);
        engine::Button& button = *ShownButtons().at(i);
        const std::string what = "main menu: " + button.gameObject().name();
        button.onClick.Raise();
        ++pressed;
        Settle(what);
    }
    pairing->OnLearnAboutToyButtonClicked();
    Settle("pairing: OnLearnAboutToyButtonClicked");

    EXPECT_GT(pressed, 60);
    // Every way outside met the gate.
    for (const char* way :
         {"maker site: SettingsCanvas/settingsParentalGate/GotoCorvaxWebsite",
          "privacy: privacyPolicyText link Corvax", "privacy: privacyPolicyText link Usage",
          "privacy: privacyPolicyText link ToyMemory", "privacy: privacyPolicyText link DeviceID",
          "privacy: privacyPolicyText link Lang", "privacy: privacyPolicyText link Contact",
          "privacy: privacyPolicyText link Complain",
          "privacy: SettingsCanvas/settingsPrivacyPolicy/settingsPrivacyPolicyScrollArea/"
          "settingsPrivacyPolicyPanel/OnMoreButtonClicked",
          "agreement: userAgreementTextPart2 link app_esrb_privacy",
          "main menu: MainMenu_LearnAboutToyBTN", "pairing: OnLearnAboutToyButtonClicked"})
        EXPECT_TRUE(reachedTheGate.contains(way)) << way;
    EXPECT_EQ(reachedTheGate.size(), 12u) << ::testing::PrintToString(reachedTheGate);
}

TEST_F(GateWalk, PassingTheGateOpensThePageTheControlChose) {
    EnterSettings();
    ASSERT_TRUE(ui.Click("OnCorvaxSiteButtonClicked"));
    ASSERT_TRUE(ui.Click("GotoCorvaxWebsite"));
    ASSERT_TRUE(gate->activeSelf());
    ASSERT_TRUE(ui.Click("OnYearClicked"));
    engine::GameObject& list = Object("yearPanel");
    list.rectTransform().anchoredPosition.y =
        -Object("yearPanel/1990").rectTransform().anchoredPosition.y;
    engine.StepFrames(1);
    ASSERT_TRUE(ui.Click("yearPanel/1990"));
    ASSERT_TRUE(ui.Click("OnContinueClicked"));
    ASSERT_TRUE(ui.Click("OnFinalConfWindowContBtnClicked"));
    engine.StepSeconds(2);
    EXPECT_THAT(browser->opened, ElementsAre(kProductPage));
}

}  // namespace
}  // namespace settingstest
