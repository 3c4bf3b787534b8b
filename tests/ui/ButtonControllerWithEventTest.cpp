#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/ButtonControllerWithEvent.h"

namespace uitest {
namespace {

using kelvan::ButtonControllerWithEvent;

struct AnnouncingButton : UiFixture {
    engine::Text* label = nullptr;
    engine::GameObject* button = nullptr;
    std::vector<std::string> heard;
    engine::ScopedSubscription listening{
        ButtonControllerWithEvent::OnButtonClickedEvent(engine),
        [this](const std::string& name) { heard.push_back(name); }};

    void SetUp() override {
        button = &Make("BuddyControl_Seq_Happy");
        button->rectTransform().sizeDelta = {200, 80};
        button->AddComponent<engine::Image>();
        button->AddComponent<engine::Button>();
        button->AddComponent<ButtonControllerWithEvent>();
        label = &Make("Label", button).AddComponent<engine::Text>();
        label->text = "Happy";
        label->raycastTarget = false;
        label->richText = false;
    }
};

TEST_F(AnnouncingButton, AClickLogsAnnouncesItsNameAndBoldsTheLabelForAQuarterSecond) {
    ASSERT_TRUE(ui.Click("BuddyControl_Seq_Happy"));
    EXPECT_EQ(heard, (std::vector<std::string>{"BuddyControl_Seq_Happy"}));
    EXPECT_TRUE(log.Has(engine::LogLevel::Information, "clicked button BuddyControl_Seq_Happy"));
    EXPECT_EQ(label->text, "<b>Happy</b>");
    EXPECT_TRUE(label->richText);
    Seconds(ButtonControllerWithEvent::kBoldSeconds);
    EXPECT_EQ(label->text, "Happy");
    EXPECT_FALSE(label->richText);
}

TEST_F(AnnouncingButton, ASecondPressWhileBoldNeitherNestsTheMarkupNorCutsTheTimeShort) {
    ASSERT_TRUE(ui.Click("BuddyControl_Seq_Happy"));
    Seconds(0.15);
    ASSERT_TRUE(ui.Click("BuddyControl_Seq_Happy"));
    EXPECT_EQ(label->text, "<b>Happy</b>");
    Seconds(0.15);
    EXPECT_EQ(label->text, "<b>Happy</b>");
    Seconds(0.1);
    EXPECT_EQ(label->text, "Happy");
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(AnnouncingButton, HidingTheButtonWhileBoldRestoresItsLabel) {
    ASSERT_TRUE(ui.Click("BuddyControl_Seq_Happy"));
    button->SetActive(false);
    EXPECT_EQ(label->text, "Happy");
    button->SetActive(true);
    Seconds(1);
    EXPECT_EQ(label->text, "Happy");
}

TEST_F(AnnouncingButton, ALabelRewrittenWhileBoldKeepsItsNewText) {
    ASSERT_TRUE(ui.Click("BuddyControl_Seq_Happy"));
    label->text = "Content";
    Seconds(1);
    EXPECT_EQ(label->text, "Content");
}

TEST_F(AnnouncingButton, ADisabledControllerAnnouncesNothing) {
    button->GetComponent<ButtonControllerWithEvent>()->SetEnabled(false);
    ASSERT_TRUE(ui.Click("BuddyControl_Seq_Happy"));
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(label->text, "Happy");
}

}  // namespace
}  // namespace uitest
