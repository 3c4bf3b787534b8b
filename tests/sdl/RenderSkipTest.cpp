#include <functional>

#include "RenderFixture.h"
#include "engine/ui/Text.h"

namespace sdltest {
namespace {

// Two sprites and a label drawn with unchanged frames skipped, as in the app's window.
struct SkipFixture : RenderFixture {
    engine::Image& left = MakeImage("Left", kRed, {40, 40}, {-60, 0});
    engine::Image& right = MakeImage("Right", kRed, {40, 40}, {60, 0});
    engine::Text& label = MakeLabel();

    engine::Text& MakeLabel() {
        auto& object = engine.CreateObject("Label", &canvas);
        object.rectTransform().sizeDelta = {200, 40};
        object.rectTransform().anchoredPosition = {0, 80};
        auto& text = object.AddComponent<engine::Text>();
        text.text = "SAME";
        return text;
    }
    void SetUp() override {
        renderer.SetSkipUnchangedFrames(true);
        DrawFrame();
        ASSERT_TRUE(renderer.drewLastFrame());
    }
};

TEST_F(SkipFixture, AFrameLikeTheLastIsSkipped) {
    DrawFrame();
    EXPECT_FALSE(renderer.drewLastFrame());
    EXPECT_EQ(PixelFromCentre(-60, 0), kRedPixel) << "the picture stays";
}

TEST_F(SkipFixture, ASpriteWhoseColourChangedIsDrawn) {
    right.color = {0, 1, 0, 1};
    DrawFrame();
    EXPECT_TRUE(renderer.drewLastFrame());
    EXPECT_EQ(PixelFromCentre(60, 0), 0x00FF00u);
    EXPECT_EQ(PixelFromCentre(-60, 0), kRedPixel);
    DrawFrame();
    EXPECT_FALSE(renderer.drewLastFrame()) << "and then it is at rest again";
}

struct Change {
    const char* name;
    std::function<void(SkipFixture&)> apply;
};

class SkipChanges : public SkipFixture, public ::testing::WithParamInterface<Change> {};

TEST_P(SkipChanges, AnyVisibleChangeIsDrawn) {
    GetParam().apply(*this);
    DrawFrame();
    EXPECT_TRUE(renderer.drewLastFrame()) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SkipChanges,
    ::testing::Values(
        Change{"Alpha", [](SkipFixture& f) { f.left.color.a = 0.5f; }},
        Change{"Moved",
               [](SkipFixture& f) {
                   f.left.gameObject().rectTransform().anchoredPosition = {-61, 0};
               }},
        Change{"Resized",
               [](SkipFixture& f) {
                   f.left.gameObject().rectTransform().sizeDelta = {41, 40};
               }},
        Change{"Rotated",
               [](SkipFixture& f) {
                   f.left.gameObject().rectTransform().localEulerAngles = {0, 0, 10};
               }},
        Change{"Filled",
               [](SkipFixture& f) {
                   f.left.type = engine::Image::Type::Filled;
                   f.left.SetFillAmount(0.5f);
               }},
        Change{"Sprite", [](SkipFixture& f) { f.left.sprite = "Sprites/Other"; }},
        Change{"Hidden", [](SkipFixture& f) { f.right.gameObject().SetActive(false); }},
        Change{"Text", [](SkipFixture& f) { f.label.text = "SAMf"; }},
        Change{"TextMaterial", [](SkipFixture& f) { f.label.fontMaterial = "Fonts/X"; }},
        Change{"Invalidated", [](SkipFixture& f) { f.renderer.Invalidate(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkipFixture, AnImageShowingARunTimePictureIsDrawnEveryFrame) {
    left.texture = 7;
    DrawFrame();
    DrawFrame();
    EXPECT_TRUE(renderer.drewLastFrame());
}

TEST_F(SkipFixture, ADrawAtRestStillComesNowAndThen) {
    int drawn = 0;
    for (int i = 0; i < 10 * 60; ++i) {
        DrawFrame();
        drawn += renderer.drewLastFrame() ? 1 : 0;
    }
    EXPECT_GE(drawn, 1);
    EXPECT_LE(drawn, 3);
}

TEST_F(RenderFixture, WithoutSkippingEveryFrameIsDrawn) {
    MakeImage("Patch", kRed, {40, 40}, {0, 0});
    DrawFrame();
    DrawFrame();
    EXPECT_TRUE(renderer.drewLastFrame());
}

}  // namespace
}  // namespace sdltest
