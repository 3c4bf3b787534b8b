#include <SDL_image.h>

#include <memory>
#include <utility>

#include "RenderFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/AssetFolders.h"
#include "tests/support/TempFolder.h"

namespace sdltest {
namespace {

using engine::Image;

TEST_F(RenderFixture, ImageShowsItsColourInItsRectAndNowhereElse) {
    MakeImage("Patch", kRed, {40, 40}, {-60, 30});
    DrawFrame();
    EXPECT_EQ(PixelFromCentre(-60, 30), kRedPixel);
    EXPECT_EQ(PixelFromCentre(-60 + 15, 30 - 15), kRedPixel);
    EXPECT_EQ(PixelFromCentre(-60 + 25, 30), kBlackPixel);
    EXPECT_EQ(PixelFromCentre(60, -30), kBlackPixel);  // the mirror place, if y were flipped
}

TEST_F(RenderFixture, LaterImageDrawsOverEarlierOne) {
    MakeImage("Under", kRed, {80, 80}, {0, 0});
    MakeImage("Over", {0, 0, 1, 1}, {20, 20}, {0, 0});
    DrawFrame();
    EXPECT_EQ(PixelFromCentre(0, 0), 0x0000FFu);
    EXPECT_EQ(PixelFromCentre(30, 0), kRedPixel);
}

TEST_F(RenderFixture, RotatedImageFollowsItsTransform) {
    auto& image = MakeImage("Bar", kRed, {100, 10}, {0, 0});
    image.rectTransform().localEulerAngles.z = 90;
    DrawFrame();
    EXPECT_EQ(PixelFromCentre(0, 40), kRedPixel);
    EXPECT_EQ(PixelFromCentre(40, 0), kBlackPixel);
}

struct GroupAlphaCase {
    const char* name;
    float groupAlpha;
    float imageAlpha;
    int minRed;
    int maxRed;
};

class GroupAlpha : public RenderFixture, public ::testing::WithParamInterface<GroupAlphaCase> {};

TEST_P(GroupAlpha, ScalesTheImageOverBlack) {
    auto& group = engine.CreateObject("Group", &canvas);
    group.rectTransform().Stretch();
    group.AddComponent<engine::CanvasGroup>().alpha = GetParam().groupAlpha;
    MakeImage("Patch", {1, 0, 0, GetParam().imageAlpha}, {40, 40}, {0, 0}, &group);
    DrawFrame();
    const int red = static_cast<int>(PixelFromCentre(0, 0) >> 16);
    EXPECT_GE(red, GetParam().minRed);
    EXPECT_LE(red, GetParam().maxRed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GroupAlpha,
    ::testing::Values(GroupAlphaCase{"GroupAtZeroHides", 0.0f, 1.0f, 0, 0},
                      GroupAlphaCase{"GroupAtOneShows", 1.0f, 1.0f, 255, 255},
                      GroupAlphaCase{"GroupAtHalfBlendsHalf", 0.5f, 1.0f, 120, 135},
                      GroupAlphaCase{"GroupAndColourMultiply", 0.5f, 0.5f, 56, 72}),
    [](const auto& info) { return std::string(info.param.name); });

struct FillCase {
    const char* name;
    Image::FillMethod method;
    engine::Vector2 filledPoint;  // from the image's centre
    engine::Vector2 emptyPoint;
};

class FilledImage : public RenderFixture, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FilledImage, AtHalfCoversHalf) {
    auto& image = MakeImage("Bar", kRed, {100, 100}, {0, 0});
    image.type = Image::Type::Filled;
    image.fillMethod = GetParam().method;
    image.SetFillAmount(0.5f);
    DrawFrame();
    const auto f = GetParam().filledPoint, e = GetParam().emptyPoint;
    EXPECT_EQ(PixelFromCentre(static_cast<int>(f.x), static_cast<int>(f.y)), kRedPixel);
    EXPECT_EQ(PixelFromCentre(static_cast<int>(e.x), static_cast<int>(e.y)), kBlackPixel);
}

INSTANTIATE_TEST_SUITE_P(
    Methods, FilledImage,
    ::testing::Values(
        FillCase{"HorizontalFromTheLeft", Image::FillMethod::Horizontal, {-25, 30}, {25, 30}},
        FillCase{"VerticalFromTheBottom", Image::FillMethod::Vertical, {30, -25}, {30, 25}},
        FillCase{"RadialClockwiseFromTheTop", Image::FillMethod::Radial360, {30, 20}, {-30, 20}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderFixture, FilledImageAtZeroDrawsNothing) {
    auto& image = MakeImage("Bar", kRed, {100, 100}, {0, 0});
    image.type = Image::Type::Filled;
    image.SetFillAmount(0.0f);
    DrawFrame();
    EXPECT_EQ(PixelFromCentre(-40, 0), kBlackPixel);
}

TEST_F(RenderFixture, MissingSpriteDrawsARoundedPlateOfItsColour) {
    auto& image = MakeImage("Button", kRed, {100, 100}, {0, 0});
    image.sprite = "UI/NoSuchSprite";
    DrawFrame();
    EXPECT_EQ(PixelFromCentre(0, 0), kRedPixel);
    EXPECT_EQ(PixelFromCentre(45, 0), kRedPixel);
    EXPECT_EQ(PixelFromCentre(49, 49), kBlackPixel);  // the corner is cut off
}

TEST_F(RenderFixture, TranslucentPlateBlendsTheSameEverywhere) {
    auto& image = MakeImage("Button", {1, 0, 0, 0.5f}, {100, 100}, {0, 0});
    image.sprite = "UI/NoSuchSprite";
    DrawFrame();
    const Uint32 centre = PixelFromCentre(0, 0);
    EXPECT_NE(centre, kBlackPixel);
    EXPECT_NE(centre, kRedPixel);
    // Where the plate's bands and corners meet, nothing is drawn twice.
    for (auto [dx, dy] : {std::pair{0, 34}, {0, 35}, {0, -35}, {-35, 0}, {34, 0}, {40, 40}})
        EXPECT_EQ(PixelFromCentre(dx, dy), centre) << dx << "," << dy;
}

TEST_F(RenderFixture, SpriteFileDrawsTintedByTheColour) {
    testsupport::TempFolder assets;
    const auto freeSurface = [](SDL_Surface* s) { SDL_FreeSurface(s); };
    std::unique_ptr<SDL_Surface, decltype(freeSurface)> picture(
        SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888), freeSurface);
    SDL_FillRect(picture.get(), nullptr, 0xFFFFFF00u);  // opaque yellow
    ASSERT_EQ(IMG_SavePNG(picture.get(), (assets / "Yellow.png").c_str()), 0);
    testsupport::UseAssetFolders(engine.resources(), {assets.Path()});
    auto& plain = MakeImage("Plain", engine::Color::White(), {60, 60}, {-60, 0});
    plain.sprite = "Yellow";
    auto& tinted = MakeImage("Tinted", kRed, {60, 60}, {60, 0});
    tinted.sprite = "Yellow";
    DrawFrame();
    EXPECT_EQ(PixelFromCentre(-60, 0), 0xFFFF00u);
    EXPECT_EQ(PixelFromCentre(-60 + 29, 29), 0xFFFF00u);  // a square sprite has no rounding
    EXPECT_EQ(PixelFromCentre(60, 0), kRedPixel);
}

TEST_F(RenderFixture, InactiveObjectIsNotDrawn) {
    auto& image = MakeImage("Patch", kRed, {40, 40}, {0, 0});
    image.gameObject().SetActive(false);
    DrawFrame();
    EXPECT_EQ(PixelFromCentre(0, 0), kBlackPixel);
}

}  // namespace
}  // namespace sdltest
