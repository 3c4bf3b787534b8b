/*
 * The privacy and consumer care screens are driven as a user would, through button clicks on the
 * shown services, with a recording browser showing which pages open. Opening the policy normally
 * leads from the button or OpenPolicyUrl to an age check, and the browser is reached once a date
 * has passed it. Tests set the site address first, then call Privacy(), which shows the core
 * services; Care() looks up a service and so depends on that having happened. The final test
 * stands apart and checks the height estimate for text labels.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/consumercare/ConsumerCareUIService.h"
#include "core/consumercare/UIConsumerCare.h"
#include "core/privacy/PrivacyUIService.h"
#include "core/privacy/UIPrivacy.h"
#include "core/screens/CoreServices.h"
#include "core/utils/UITextAutoSizer.h"
#include "tests/core/CoreScreensFixture.h"

namespace privacy_test {

using Corvax::Core::ServiceRegistry;
using Corvax::Core::ConsumerCare::ConsumerCareUIService;
using Corvax::Core::ConsumerCare::IConsumerCareUIService;
using Corvax::Core::Privacy::IPrivacyUIService;
using Corvax::Core::Privacy::PrivacyUIService;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kSite = "https://legal.example.com/";
// The site address above with the path the service is expected to add.
constexpr const char* kPolicy = "https://legal.example.com/en-us/legal/mobile_app_privacy";

struct PrivacyTest : ::testing::Test, core_testing::CoreScreensFixture {
    // The lambda keeps its own copy of the address, since the parameter is gone by the time the
    // service asks for it.
    void SetAddress(std::string address) {
        PrivacyUIService::SetLegalDocumentsAddress(core.engine, [address] { return address; });
    }
    // More than a getter: it shows the core services and steps two frames before looking the
    // service up. Tests therefore call it once and keep the reference.
    PrivacyUIService& Privacy() {
        Corvax::Core::ShowCoreServices(core.engine);
        core.engine.StepFrames(2);
        return *dynamic_cast<PrivacyUIService*>(
            ServiceRegistry::instance().GetService<IPrivacyUIService>());
    }
    ConsumerCareUIService& Care() {
        return *dynamic_cast<ConsumerCareUIService*>(
            ServiceRegistry::instance().GetService<IConsumerCareUIService>());
    }
};

TEST_F(PrivacyTest, WithoutASiteAddressTheScreenSaysSoAndOpensNothing) {
    PrivacyUIService& privacy = Privacy();
    EXPECT_EQ(privacy.GetDefualtPolicyURl(), "");
    EXPECT_TRUE(ui.IsActive("noPolicyAddress"));
    EXPECT_FALSE(ui.IsActive("FullPolicyButton"));
    // Called directly because the button is hidden in this state.
    privacy.OpenPolicyUrl();
    core.engine.StepFrames(1);
    EXPECT_THAT(browser->opened, IsEmpty());
    // The age view may not have been made or may exist but be inactive; both count as no age
    // check.
    EXPECT_FALSE(ageService()->view() && ageService()->view()->gameObject().activeSelf())
        << "no age check for an address that is not there";
    EXPECT_EQ(log.Containing("no address").size(), 1u);
}

TEST_F(PrivacyTest, TheFullPolicyOpensAfterPassingTheAgeCheckOf18) {
    SetAddress(kSite);
    PrivacyUIService& privacy = Privacy();
    EXPECT_EQ(privacy.GetDefualtPolicyURl(), kPolicy);
    ASSERT_TRUE(ui.Click("FullPolicyButton"));
    auto* check = ageService();
    ASSERT_TRUE(check->view() && check->view()->gameObject().activeSelf());
    EXPECT_EQ(check->minimumAge(), 18);
    // The picker opens on the fixture's current day, 10 March 2024, which is the date the age
    // limits in these tests are measured from.
    EXPECT_EQ(check->view()->GetBirthDay(), core_testing::At(2024, 3, 10)) << "starts on today";
    EXPECT_THAT(browser->opened, IsEmpty());
    // Someone born on this day is still 17 on 10 March 2024, yet passes: the difference of the
    // years, 2024 - 2006 = 18, meets the minimum.
    PickDate(*check->view(), 2006, 12, 31);
    ASSERT_TRUE(ui.Click("DoneButton"));
    EXPECT_THAT(browser->opened, ElementsAre(kPolicy));
}

TEST_F(PrivacyTest, FailingTheAgeCheckOpensNothingAndStartsTheLockOut) {
    SetAddress(kSite);
    Privacy().OpenPolicyUrl();
    core.engine.StepFrames(1);
    // One day later than the date that passes, but in the next year: 2024 - 2007 = 17, below the
    // minimum of 18.
    PickDate(*ageService()->view(), 2007, 1, 1);
    ASSERT_TRUE(ui.Click("DoneButton"));
    EXPECT_THAT(browser->opened, IsEmpty());
    EXPECT_TRUE(app().IsLockedOut());
}

TEST_F(PrivacyTest, EachPressAddsOneMoreOpeningOfThePage) {
    SetAddress(kSite);
    PrivacyUIService& privacy = Privacy();
    // Both requests are made before the age check is answered. They share one check, and a single
    // Done opens the page twice.
    privacy.OpenPolicyUrl();
    privacy.OpenPolicyUrl();
    core.engine.StepFrames(1);
    PickDate(*ageService()->view(), 1980, 1, 1);
    ASSERT_TRUE(ui.Click("DoneButton"));
    EXPECT_THAT(browser->opened, ElementsAre(kPolicy, kPolicy));
}

TEST_F(PrivacyTest, WithoutAgeConfirmationThePolicyOpensAtOnce) {
    // No slash at the end this time, and the expected address is the same, so the service has to
    // put the slash in.
    SetAddress("https://legal.example.com");
    PrivacyUIService& privacy = Privacy();
    // Changed after the screen is already up, and it still applies to the next click.
    privacy.SetConfirmAgeOnUrlClick(false);
    EXPECT_FALSE(privacy.GetConfirmAgeOnUrlClick());
    ASSERT_TRUE(ui.Click("FullPolicyButton"));
    EXPECT_THAT(browser->opened, ElementsAre(kPolicy));
}

TEST_F(PrivacyTest, SetPolicyShowsTheTextGrowsItsLabelAndLeavesTheStartedButtonUnwired) {
    SetAddress(kSite);
    PrivacyUIService& privacy = Privacy();
    auto* view = privacy.view();
    // Read before SetPolicy, since the same label is measured again afterwards.
    const float shortHeight = view->textShortPolicy->rectTransform().sizeDelta.y;
    const std::string longer(600, 'x');
    // The last argument is false, and the later OpenPolicyUrl reaches the browser without an age
    // check or a stepped frame.
    privacy.SetPolicy(longer, "Read it all", "https://other.example.com/policy", false);
    EXPECT_EQ(view->textShortPolicy->text, longer);
    EXPECT_EQ(view->textFillPolicy->text, "Read it all");
    EXPECT_GT(view->textShortPolicy->rectTransform().sizeDelta.y, shortHeight);
    EXPECT_EQ(privacy.policyUrl(), "https://other.example.com/policy");
    // Click succeeds, so the button is there and active, but pressing it has no effect after
    // SetPolicy. The new address is reached through the service, as the call below shows.
    ASSERT_TRUE(ui.Click("FullPolicyButton"));
    EXPECT_THAT(browser->opened, IsEmpty()) << "the service holds the address, not the view";
    privacy.OpenPolicyUrl();
    EXPECT_THAT(browser->opened, ElementsAre("https://other.example.com/policy"));
}

TEST_F(PrivacyTest, BackHidesThePrivacyScreenAndShowsConsumerCareBelow) {
    Privacy();
    EXPECT_TRUE(ui.IsActive("Privacy"));
    // Both screens are active from the start, with consumer care underneath, so going back needs
    // to hide one screen and not show another.
    EXPECT_TRUE(ui.IsActive("ConsumerCare"));
    ASSERT_TRUE(ui.Click("PrivacyBackButton"));
    EXPECT_FALSE(ui.IsActive("Privacy"));
    ASSERT_TRUE(ui.Click("CareBackButton"));
    EXPECT_FALSE(ui.IsActive("ConsumerCare"));
}

TEST_F(PrivacyTest, ConsumerCareShowsItsDefaultMessageUntilGivenAnother) {
    Privacy();
    auto* view = Care().view();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->textContent->text, ConsumerCareUIService::DEFAULT_MESSAGE);
    Care().SetContentsText("Write to us");
    EXPECT_EQ(view->textContent->text, "Write to us");
    Care().HideUI();
    EXPECT_FALSE(ui.IsActive("ConsumerCare"));
    // Goes further than HideUI: the service gives up its view, so the pointer taken above no
    // longer stands for it.
    Care().Dismiss();
    EXPECT_EQ(Care().view(), nullptr);
}

TEST_F(PrivacyTest, ShowingTheCoreServicesAgainRegistersNothingTwice) {
    Privacy();
    Corvax::Core::ShowCoreServices(core.engine);
    // The services have been shown twice by now, but the registration line and the canvas each
    // exist once.
    EXPECT_EQ(log.Count("Register Service : Corvax::Core::Privacy::PrivacyUIService"), 1u);
    EXPECT_EQ(core.engine.FindAll("Canvas_Privacy", true).size(), 1u);
}

TEST_F(PrivacyTest, PrivacyDoneHidesTheScreenAndRunsTheDoneCallbacks) {
    PrivacyUIService& privacy = Privacy();
    int done = 0;
    // Adds a callback in spite of its name. The second call does not replace the first, so one
    // Done raises the counter to 2.
    privacy.SetOnDoneCallback([&] { ++done; });
    privacy.SetOnDoneCallback([&] { ++done; });
    privacy.OnDoneClick();
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(ui.IsActive("Privacy"));
}

TEST(UITextAutoSizerTest, TheEstimateGrowsWithTheTextAndNarrowerWidths) {
    engine::Text text;
    text.fontSize = 30;
    text.text = "short";
    const float one = Corvax::Utils::UI::UITextAutoSizer::EstimatedHeight(text, 1000);
    text.text = std::string(200, 'a');
    const float many = Corvax::Utils::UI::UITextAutoSizer::EstimatedHeight(text, 1000);
    // Same 200 characters in less than a third of the width, so they wrap onto more lines.
    const float narrow = Corvax::Utils::UI::UITextAutoSizer::EstimatedHeight(text, 300);
    text.text = "a\nb\nc";
    const float lines = Corvax::Utils::UI::UITextAutoSizer::EstimatedHeight(text, 1000);
    EXPECT_GT(many, one);
    EXPECT_GT(narrow, many);
    // Three short lines are exactly three times as high as one, so the estimate grows in
    // proportion to the number of lines, with no fixed margin added.
    EXPECT_FLOAT_EQ(lines, 3 * one);
}

}  // namespace privacy_test
