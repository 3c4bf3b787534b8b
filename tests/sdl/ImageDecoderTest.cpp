#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <vector>

#include "backends/sdl/SdlImageDecoder.h"

namespace {

// A JPEG of one colour, written by SDL_image itself.
std::vector<std::uint8_t> FlatJpeg(int width, int height) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 40, 40, 255));
    std::vector<std::uint8_t> bytes(1 << 20);
    SDL_RWops* out = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    IMG_SaveJPG_RW(surface, out, 0, 90);
    bytes.resize(static_cast<std::size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    SDL_FreeSurface(surface);
    return bytes;
}

TEST(SdlImageDecoder, ReadsTheServicesJpegThumbnailsWithinTheirBound) {
    backends::SdlImageDecoder decoder;
    const auto jpeg = FlatJpeg(16, 9);
    ASSERT_GT(jpeg.size(), 100u);
    const auto picture = decoder.Decode(jpeg, 1000);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 16);
    EXPECT_EQ(picture->height, 9);
    EXPECT_NEAR(picture->rgba[0], 200, 8);
    EXPECT_EQ(picture->rgba[3], 255);
    EXPECT_FALSE(decoder.Decode(jpeg, 100)) << "more pixels than allowed";
    const std::vector<std::uint8_t> half(jpeg.begin(), jpeg.begin() + 40);
    EXPECT_FALSE(decoder.Decode(half, 1000)) << "a cut-off file";
    EXPECT_FALSE(decoder.Decode({}, 1000));
}

}  // namespace
