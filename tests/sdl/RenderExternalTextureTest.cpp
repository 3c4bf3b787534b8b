#include <gtest/gtest.h>

#include <memory>

#include "tests/sdl/RenderFixture.h"

namespace {

using sdltest::kBlackPixel;
using sdltest::RenderFixture;

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr Uint32 kWhitePixel = 0xFFFFFFu;
constexpr Uint32 kGreenPixel = 0x00FF00u;
constexpr std::uint64_t kVideo = 7;

struct RenderExternalTextureTest : RenderFixture {
    struct TextureDeleter {
        void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    };

    // A small texture of one colour, as a video frame would be.
    std::unique_ptr<SDL_Texture, TextureDeleter> GreenFrame() {
        std::unique_ptr<SDL_Texture, TextureDeleter> texture(SDL_CreateTexture(
            window->renderer(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, 4, 4));
        std::uint8_t pixels[4 * 4 * 4];
        for (int i = 0; i < 16; ++i) {
            pixels[i * 4 + 0] = 0;
            pixels[i * 4 + 1] = 255;
            pixels[i * 4 + 2] = 0;
            pixels[i * 4 + 3] = 255;
        }
        SDL_UpdateTexture(texture.get(), nullptr, pixels, 4 * 4);
        return texture;
    }
};

TEST_F(RenderExternalTextureTest, ImageShowsThePictureBehindItsTextureId) {
    auto frame = GreenFrame();
    renderer.SetExternalTextures(
        [&](std::uint64_t id) { return id == kVideo ? frame.get() : nullptr; });
    MakeImage("Video", kWhite, {100, 100}, {0, 0}).texture = kVideo;
    DrawFrame();
    EXPECT_EQ(PixelFromCentre(0, 0), kGreenPixel);
    EXPECT_EQ(PixelFromCentre(45, -45), kGreenPixel) << "stretched over the whole rectangle";
}

TEST_F(RenderExternalTextureTest, PictureNotThereYetDrawsNothing) {
    renderer.SetExternalTextures([](std::uint64_t) { return nullptr; });
    MakeImage("Video", kWhite, {100, 100}, {0, 0}).texture = kVideo;
    DrawFrame();
    EXPECT_EQ(PixelFromCentre(0, 0), kBlackPixel) << "no white plate while the video starts";
}

TEST_F(RenderExternalTextureTest, WithoutASourceOfPicturesTheImageShowsItsColour) {
    MakeImage("Video", kWhite, {100, 100}, {0, 0}).texture = kVideo;
    DrawFrame();
    EXPECT_EQ(PixelFromCentre(0, 0), kWhitePixel);
}

}  // namespace
