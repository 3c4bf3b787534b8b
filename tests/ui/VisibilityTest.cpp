#include "UiFixture.h"
#include "engine/ui/Image.h"
#include "ui/DisableAutomatically.h"
#include "ui/DisableParent.h"
#include "ui/IgnoreAlphaOnButton.h"
#include "ui/MobilePlatformSelector.h"

namespace uitest {
namespace {

struct Visibility : UiFixture {
    kelvan::DisableAutomatically& MakeToast(float seconds) {
        auto& o = Make("Toast");
        o.SetActive(false);
        auto& d = o.AddComponent<kelvan::DisableAutomatically>();
        d.secondsBeforeAutomaticallyDisabling = seconds;
        o.SetActive(true);
        return d;
    }
};

TEST_F(Visibility, DisableAutomaticallyHidesItsObjectAfterTheSetTimeEachTimeItIsShown) {
    auto& d = MakeToast(1.0f);
    Frames(59);
    EXPECT_TRUE(d.gameObject().activeSelf());
    Frames(1);
    EXPECT_FALSE(d.gameObject().activeSelf());

    Seconds(3);
    d.gameObject().SetActive(true);
    Seconds(0.9);
    EXPECT_TRUE(d.gameObject().activeSelf()) << "the countdown starts again when shown";
    Seconds(0.1);
    EXPECT_FALSE(d.gameObject().activeSelf());
}

TEST_F(Visibility, DisablingTheComponentCancelsTheCountdown) {
    auto& d = MakeToast(1.0f);
    Seconds(0.5);
    d.SetEnabled(false);
    Seconds(2);
    EXPECT_TRUE(d.gameObject().activeSelf());
    d.SetEnabled(true);
    Seconds(1);
    EXPECT_FALSE(d.gameObject().activeSelf());
}

TEST_F(Visibility, DisableParentHidesThePanelAroundIt) {
    auto& popup = Make("Popup");
    auto& close = Make("Close", &popup);
    close.AddComponent<kelvan::DisableParent>().DoDisableParent();
    EXPECT_FALSE(popup.activeSelf());
    EXPECT_TRUE(close.activeSelf());
}

TEST_F(Visibility, DisableParentWithoutAParentWarnsAndLeavesItActive) {
    auto& root = engine.CreateObject("Lonely");
    root.AddComponent<kelvan::DisableParent>().DoDisableParent();
    EXPECT_TRUE(root.activeSelf());
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "no parent"));
}

TEST_F(Visibility, MobilePlatformSelectorShowsTheAndroidVariant) {
    auto& android = Make("Android");
    auto& ios = Make("iOS");
    android.SetActive(false);
    ios.SetActive(false);
    auto& holder = Make("Selector");
    holder.SetActive(false);
    holder.AddComponent<kelvan::MobilePlatformSelector>().SetVersions(&android, &ios);
    holder.SetActive(true);
    EXPECT_TRUE(android.activeSelf());
    EXPECT_FALSE(ios.activeSelf());
}

TEST_F(Visibility, IgnoreAlphaOnButtonSetsTheImagesHitThresholdWhenStarted) {
    auto& o = Make("RoundButton");
    auto& image = o.AddComponent<engine::Image>();
    auto& c = o.AddComponent<kelvan::IgnoreAlphaOnButton>();
    EXPECT_EQ(image.alphaHitTestMinimumThreshold, 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(image.alphaHitTestMinimumThreshold, 0.95f);
    EXPECT_FLOAT_EQ(c.alphaThreshold, 0.95f);

    Make("Plain").AddComponent<kelvan::IgnoreAlphaOnButton>();
    Frames(1);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "no image"));
}

}  // namespace
}  // namespace uitest
