#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "app/GameManager.h"
#include "engine/ui/RichTextMarkup.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLinks.h"
#include "settings/SettingsPrivacyPolicyController.h"
#include "settings/SettingsPrivacyPolicyLinkHandler.h"
#include "settings/SettingsUserAgreementLinkHandler.h"

namespace settingstest {
namespace {

using kelvan::AUDIO;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The legal windows with their texts' links laid out the way the window draws them: each link
// of a label gets a box, one below the other, where a finger can press it.
struct LegalPages : SettingsFixture {
    void Open(const char* button) {
        EnterSettings();
        ASSERT_TRUE(ui.Click(button));
        engine.StepFrames(2);
    }
    // Lays the label's links out as boxes down the label's left edge; returns the box of `id`.
    engine::Rect LayOutLinks(engine::Text& label, const std::string& id) {
        label.linkBoxes.clear();
        const engine::Vector2 centre = label.gameObject().ScreenCenter();
        const auto ids = engine::RichTextLinkIds(label.text);
        engine::Rect found{};
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const engine::Rect box{centre.x - 100, centre.y - 8.0f * static_cast<float>(i), 200, 6};
            label.linkBoxes.push_back({static_cast<int>(i), box});
            if (ids[i] == id) found = box;
        }
        return found;
    }
    // Presses the label at that point as a finger would.
    void Press(engine::Vector2 point) {
        ui.PointerDown(point);
        engine.StepFrames(1);
        ui.PointerUp(point);
        engine.StepFrames(1);
    }
    engine::Text& Label(const char* name) { return *Object(name).GetComponent<engine::Text>(); }
    bool GateShown() const { return gate->activeSelf(); }
};

TEST_F(LegalPages, APrivacyLinkOpensItsSectionInTheWebsiteLanguageBehindTheGate) {
    struct Case {
        const char* language;
        const char* website;
    };
    for (const Case& c :
         {Case{"english", "en-us"}, Case{"french", "fr-fr"}, Case{"german", "de-de"},
          Case{"italian", "it-it"}, Case{"spanish", "es-es"}, Case{"portuguese", "pt-pt"}}) {
        SCOPED_TRACE(c.language);
        game->SetAppLanguage(c.language);
        Open("OnPrivacyPolicyButtonClicked");
        engine::Text& text = Label("privacyPolicyText");
        const engine::Rect box = LayOutLinks(text, "Corvax");
        ASSERT_GT(box.width, 0) << "the text holds the link";
        const std::size_t mark = audio->calls().size();
        Press(box.Center());
        EXPECT_THAT(PlayedSince(mark), Contains("SFX SFX_ButtonPress"));
        EXPECT_TRUE(GateShown());
        EXPECT_EQ(pairing->GetURLToOpen(),
                  std::string(kLegalRoot) + c.website + "/legal/app_esrb_privacy#Corvax");
        gate->SetActive(false);
    }
    EXPECT_THAT(browser->opened, IsEmpty()) << "nothing opens before the gate is passed";
}

TEST_F(LegalPages, AnUnlistedPrivacyLinkClicksLogsAndOpensNothing) {
    Open("OnPrivacyPolicyButtonClicked");
    engine::Text& text = Label("privacyPolicyText");
    text.text = R"(<link="Nowhere">here</link> and <link="Corvax">us</link>)";
    engine.StepFrames(1);  // the label takes the height of its new text
    const engine::Rect box = LayOutLinks(text, "Nowhere");
    const std::size_t mark = audio->calls().size();
    Press(box.Center());
    EXPECT_THAT(PlayedSince(mark), ElementsAre("SFX SFX_ButtonPress"));
    EXPECT_TRUE(Logged(
        "Error: link Nowhere is not handled in SettingsPrivacyPolicyLinkHandler/OnPointerClick"));
    EXPECT_FALSE(GateShown());
    EXPECT_EQ(pairing->GetURLToOpen(), "");
}

TEST_F(LegalPages, APressBesideEveryLinkDoesNothingAndPlaysNoSound) {
    Open("OnPrivacyPolicyButtonClicked");
    engine::Text& text = Label("privacyPolicyText");
    const engine::Rect box = LayOutLinks(text, "Corvax");
    const std::size_t mark = audio->calls().size();
    Press({box.x + box.width + 40, box.y});
    EXPECT_THAT(PlayedSince(mark), IsEmpty());
    EXPECT_FALSE(GateShown());
}

TEST_F(LegalPages, WithoutALegalRootTheGateShowsButOpensNothing) {
    settings->DeleteKey("website.legalDocuments");
    Open("OnPrivacyPolicyButtonClicked");
    engine::Text& text = Label("privacyPolicyText");
    Press(LayOutLinks(text, "Usage").Center());
    EXPECT_TRUE(GateShown());
    EXPECT_EQ(pairing->GetURLToOpen(), "");
}

TEST_F(LegalPages, BackToTopPutsThePrivacyTextAtItsTop) {
    Open("OnPrivacyPolicyButtonClicked");
    engine::GameObject& panel = Object("settingsPrivacyPolicyPanel");
    panel.rectTransform().anchoredPosition.y = 900;
    engine::Text& text = Label("privacyPolicyText");
    Press(LayOutLinks(text, "back_to_top").Center());
    EXPECT_EQ(panel.rectTransform().anchoredPosition.y, 0);
    EXPECT_FALSE(GateShown());
}

TEST_F(LegalPages, TheMoreButtonShowsTheGateWithItsOverlayForTheWholePolicy) {
    Open("OnPrivacyPolicyButtonClicked");
    const std::size_t mark = audio->calls().size();
    auto& more =
        *Object("settingsPrivacyPolicy").GetComponent<kelvan::SettingsPrivacyPolicyController>();
    more.OnMoreButtonClicked();
    engine.StepFrames(1);
    EXPECT_THAT(PlayedSince(mark), ElementsAre("SFX SFX_Popup"));
    EXPECT_TRUE(game->doOpenPrivacyPolicyWebsite);
    EXPECT_TRUE(GateShown());
    EXPECT_TRUE(ui.IsActive("darkOverlay"));
    EXPECT_EQ(pairing->GetURLToOpen(), std::string(kLegalRoot) + "en-us/legal/app_esrb_privacy");
}

TEST_F(LegalPages, ATableOfContentsLinkAimsAtItsAnchorAndBackToTopStopsTheScroll) {
    Open("OnUserAgreementButtonClicked");
    auto& links = *Object("settingsUserAgreementPanel")
                       .GetComponent<kelvan::SettingsUserAgreementLinkHandler>();
    engine::Text& part1 = Label("userAgreementTextPart1");
    const std::size_t mark = audio->calls().size();
    Press(LayOutLinks(part1, "10_select").Center());
    EXPECT_THAT(PlayedSince(mark), ElementsAre("SFX SFX_ButtonPress"));
    EXPECT_TRUE(links.isScrollingDown);
    EXPECT_EQ(links.targetLinkID, "10");
    EXPECT_EQ(links.targetLinkInt, 10);
    EXPECT_TRUE(links.isScrollingThroughPart1);
    EXPECT_EQ(links.scrollSpeed, links.scrollSpeedFast) << "far from the target";
    EXPECT_TRUE(Logged("scrolling to link 10"));

    Press(LayOutLinks(part1, "2_select").Center());
    EXPECT_EQ(links.targetLinkInt, 2);
    EXPECT_EQ(links.scrollSpeed, links.scrollSpeedSlow) << "the target is near";

    engine::Text& part2 = Label("userAgreementTextPart2");
    Object("settingsUserAgreementPanel").rectTransform().anchoredPosition.y = 700;
    Press(LayOutLinks(part2, "back_to_top").Center());
    EXPECT_FALSE(links.isScrollingDown);
    EXPECT_EQ(Object("settingsUserAgreementPanel").rectTransform().anchoredPosition.y, 0);
}

TEST_F(LegalPages, TheUserAgreementsPrivacyLinkPassesTheGateAndAWrongPartIsRefused) {
    Open("OnUserAgreementButtonClicked");
    engine::Text& part2 = Label("userAgreementTextPart2");
    Press(LayOutLinks(part2, "app_esrb_privacy").Center());
    EXPECT_TRUE(GateShown());
    EXPECT_EQ(pairing->GetURLToOpen(), std::string(kLegalRoot) + "en-us/legal/app_esrb_privacy");
    auto& links = *Object("settingsUserAgreementPanel")
                       .GetComponent<kelvan::SettingsUserAgreementLinkHandler>();
    links.ClickedLinkInPart(0, 3);
    EXPECT_TRUE(
        Logged("ERROR: invalid part 3 in SettingsUserAgreementLinkHandler/ClickedLinkInPart"));
}

TEST_F(LegalPages, OpeningALaterSectionKeepsTheReadingPlaceAndAnEarlierOneDoesNotMove) {
    Open("OnUserAgreementButtonClicked");
    auto& legal =
        *Object("settingsUserAgreement").GetComponent<kelvan::SettingsPrivacyPolicyController>();
    engine::GameObject& panel = Object("settingsUserAgreementPanel");
    ASSERT_TRUE(ui.Click("OnUserAgreementMoreButtonClicked1"));
    engine.StepFrames(4);
    EXPECT_TRUE(ui.IsActive("userAgreementText1"));
    EXPECT_FALSE(ui.IsActive("OnUserAgreementMoreButtonClicked1"));
    const float first = Object("userAgreementText1").rectTransform().sizeDelta.y;
    EXPECT_EQ(legal.heightOfDisplayedSection, first);

    // Read on below section 1, then open section 2 further down: section 1 closes above.
    panel.rectTransform().anchoredPosition.y = 2000;
    legal.OnUserAgreementMoreButtonClicked(2);
    engine.StepFrames(4);
    EXPECT_TRUE(ui.IsActive("userAgreementText2"));
    EXPECT_FALSE(ui.IsActive("userAgreementText1"));
    EXPECT_TRUE(ui.IsActive("OnUserAgreementMoreButtonClicked1"));
    EXPECT_NEAR(panel.rectTransform().anchoredPosition.y, 2000 - first, 1);

    // An earlier section opens without moving the text.
    panel.rectTransform().anchoredPosition.y = 1500;
    legal.OnUserAgreementMoreButtonClicked(1);
    engine.StepFrames(4);
    EXPECT_EQ(panel.rectTransform().anchoredPosition.y, 1500);
    EXPECT_TRUE(ui.IsActive("userAgreementText1"));
    EXPECT_FALSE(ui.IsActive("userAgreementText2"));
}

TEST_F(LegalPages, EachLegalWindowStartsAtItsTop) {
    Open("OnPrivacyPolicyButtonClicked");
    Object("settingsPrivacyPolicyPanel").rectTransform().anchoredPosition.y = 800;
    ui.PressBack();
    ASSERT_TRUE(ui.Click("OnPrivacyPolicyButtonClicked"));
    EXPECT_EQ(Object("settingsPrivacyPolicyPanel").rectTransform().anchoredPosition.y, 0);
}

}  // namespace
}  // namespace settingstest
