#include "RenderFixture.h"
#include "engine/ui/ScrollRect.h"

namespace sdltest {
namespace {

constexpr engine::Color kBlue{0, 0, 1, 1};
constexpr Uint32 kBluePixel = 0x0000FFu;

// A scroll area (its viewport) with a content far larger than it, filled red.
struct MaskFixture : RenderFixture {
    engine::GameObject& MakeScrollArea(const std::string& name, engine::Vector2 size,
                                       engine::Vector2 at, engine::GameObject* parent) {
        auto& area = engine.CreateObject(name, parent);
        area.rectTransform().sizeDelta = size;
        area.rectTransform().anchoredPosition = at;
        area.AddComponent<engine::ScrollRect>();
        return area;
    }
};

TEST_F(MaskFixture, ViewportClipsItsContent) {
    auto& area = MakeScrollArea("Area", {100, 80}, {0, 0}, &canvas);
    MakeImage("Content", kRed, {300, 200}, {0, 0}, &area);
    DrawFrame();
    EXPECT_EQ(PixelFromCentre(0, 0), kRedPixel);
    EXPECT_EQ(PixelFromCentre(45, 35), kRedPixel);
    EXPECT_EQ(PixelFromCentre(55, 0), kBlackPixel);
    EXPECT_EQ(PixelFromCentre(-55, 0), kBlackPixel);
    EXPECT_EQ(PixelFromCentre(0, 45), kBlackPixel);
    EXPECT_EQ(PixelFromCentre(0, -45), kBlackPixel);
}

TEST_F(MaskFixture, ContentIsClippedButWhatFollowsTheAreaIsNot) {
    auto& area = MakeScrollArea("Area", {100, 80}, {0, 0}, &canvas);
    area.AddComponent<engine::Image>().color = kBlue;
    MakeImage("Content", kRed, {300, 200}, {0, 0}, &area);
    MakeImage("After", kBlue, {20, 20}, {100, 0}, &canvas);
    DrawFrame();
    EXPECT_EQ(PixelFromCentre(0, 0), kRedPixel) << "content over the area's own picture";
    EXPECT_EQ(PixelFromCentre(60, 0), kBlackPixel);
    EXPECT_EQ(PixelFromCentre(100, 0), kBluePixel);
}

TEST_F(MaskFixture, NestedViewportsClipToTheirOverlap) {
    auto& outer = MakeScrollArea("Outer", {100, 100}, {0, 0}, &canvas);
    auto& inner = MakeScrollArea("Inner", {100, 100}, {50, 50}, &outer);
    MakeImage("Content", kRed, {300, 300}, {-50, -50}, &inner);
    DrawFrame();
    // Only the square from the centre to 50 up and right is inside both.
    EXPECT_EQ(PixelFromCentre(25, 25), kRedPixel);
    EXPECT_EQ(PixelFromCentre(-25, -25), kBlackPixel);
    EXPECT_EQ(PixelFromCentre(75, 75), kBlackPixel);
    EXPECT_EQ(PixelFromCentre(25, -25), kBlackPixel);
}

TEST_F(MaskFixture, ContentWhollyOutsideTheViewportDrawsNothing) {
    auto& area = MakeScrollArea("Area", {100, 80}, {-100, 0}, &canvas);
    MakeImage("Content", kRed, {60, 60}, {200, 0}, &area);
    DrawFrame();
    EXPECT_EQ(PixelFromCentre(100, 0), kBlackPixel);
}

}  // namespace
}  // namespace sdltest
