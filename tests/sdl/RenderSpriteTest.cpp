#include <SDL_image.h>

#include <memory>
#include <string>

#include "RenderFixture.h"
#include "tests/support/AssetFolders.h"
#include "tests/support/TempFolder.h"

namespace sdltest {
namespace {

constexpr Uint32 kYellowPixel = 0xFFFF00u;
constexpr Uint32 kBluePixel = 0x0000FFu;

// Sprite files written by the test: an opaque one, blue on the left and yellow on the right.
struct SpriteFixture : RenderFixture {
    testsupport::TempFolder assets;

    void SetUp() override {
        const auto freeSurface = [](SDL_Surface* s) { SDL_FreeSurface(s); };
        std::unique_ptr<SDL_Surface, decltype(freeSurface)> picture(
            SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888), freeSurface);
        SDL_FillRect(picture.get(), nullptr, 0xFFFFFF00u);
        const SDL_Rect left{0, 0, 32, 64};
        SDL_FillRect(picture.get(), &left, 0xFF0000FFu);
        ASSERT_EQ(IMG_SavePNG(picture.get(), (assets / "Halves.png").c_str()), 0);
        testsupport::UseAssetFolders(engine.resources(), {assets.Path()});
    }
    engine::Image& MakeSprite(const std::string& name, engine::Vector2 size, engine::Vector2 at) {
        auto& image = MakeImage(name, engine::Color::White(), size, at);
        image.sprite = "Halves";
        return image;
    }
};

TEST_F(SpriteFixture, SpriteDrawnAtAnotherSizeKeepsItsPictureInItsRect) {
    MakeSprite("Small", {32, 32}, {-60, 0});
    MakeSprite("Large", {100, 100}, {60, 0});
    DrawFrame();
    EXPECT_EQ(PixelFromCentre(-60 - 10, 0), kBluePixel);
    EXPECT_EQ(PixelFromCentre(-60 + 10, 0), kYellowPixel);
    EXPECT_EQ(PixelFromCentre(-60 - 20, 0), kBlackPixel);
    EXPECT_EQ(PixelFromCentre(60 - 45, 45), kBluePixel);
    EXPECT_EQ(PixelFromCentre(60 + 45, -45), kYellowPixel);
    EXPECT_EQ(PixelFromCentre(60 + 55, 0), kBlackPixel);
}

TEST_F(SpriteFixture, OpaqueSpriteAtHalfAlphaBlendsOverWhatIsUnder) {
    MakeImage("Under", kRed, {100, 100}, {0, 0});
    MakeSprite("Over", {80, 80}, {0, 0}).color.a = 0.5f;
    DrawFrame();
    const Uint32 mixed = PixelFromCentre(20, 0);  // yellow half over red
    EXPECT_NEAR(static_cast<int>(mixed >> 16), 255, 2);
    EXPECT_NEAR(static_cast<int>(mixed >> 8 & 0xFF), 128, 3);
    EXPECT_EQ(mixed & 0xFF, 0u);
}

TEST_F(SpriteFixture, OpaqueSpriteOverTheWholeScreenHidesWhatIsUnder) {
    MakeImage("Under", kRed, {100, 100}, {0, 0});
    auto& cover = MakeSprite("Cover", {kWidth, kHeight}, {0, 0});
    DrawFrame();
    EXPECT_EQ(PixelFromCentre(-20, 0), kBluePixel);
    EXPECT_EQ(PixelFromCentre(20, 0), kYellowPixel);
    cover.color.a = 0.5f;
    DrawFrame();
    EXPECT_NE(PixelFromCentre(-20, 0) >> 16, 0u) << "the red under a translucent cover shows";
}

}  // namespace
}  // namespace sdltest
