#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "backends/sdl/FfmpegVideoPlayerFactory.h"
#include "backends/sdl/SdlVideoTextures.h"
#include "engine/Resources.h"
#include "tests/sdl/MediaTestVideo.h"
#include "tests/support/AssetFolders.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kFrames = 10;
constexpr int kRate = 10;
constexpr int kSize = 32;

// A software renderer drawing into a small surface, and a factory whose players play a grey
// test video on a clock the test moves by hand.
class VideoTexturesTest : public ::testing::Test {
  protected:
    VideoTexturesTest() {
        testsupport::UseAssetFolders(resources, {folder.Path()});
        std::filesystem::create_directories(folder / "Video");
        std::string error;
        EXPECT_TRUE(sdltest::WriteGreyVideo(folder / "Video/Grey.mp4", kFrames, kRate, error))
            << error;
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32));
        renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
        textures = std::make_unique<backends::SdlVideoTextures>(renderer.get(), factory);
    }

    // The red value in the middle of the surface after the texture is drawn over all of it.
    int DrawnRed(SDL_Texture* texture) {
        SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer.get());
        SDL_RenderCopy(renderer.get(), texture, nullptr, nullptr);
        SDL_RenderPresent(renderer.get());
        const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
        return pixels[(kSize / 2) * surface->pitch + (kSize / 2) * 4];
    }

    static int ExpectedRed(int frame) {
        return static_cast<int>(std::lround((sdltest::GreyLevel(frame) - 16) * 255.0 / 219.0));
    }

    struct SurfaceDeleter {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    struct RendererDeleter {
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    };

    testsupport::TempFolder folder;
    engine::Resources resources;
    double now = 0.0;
    backends::FfmpegVideoPlayerFactory factory{[this] { return now; }, resources};
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer;
    std::unique_ptr<backends::SdlVideoTextures> textures;
};

TEST_F(VideoTexturesTest, TextureFollowsThePlayingVideosFrames) {
    auto player = factory.CreatePlayer();
    player->SetClip("Video/Grey");
    player->Prepare();
    ASSERT_TRUE(player->IsPrepared());
    EXPECT_EQ(textures->Texture(player->Texture()), nullptr) << "no picture before playing";

    player->Play();
    SDL_Texture* first = textures->Texture(player->Texture());
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(DrawnRed(first), ExpectedRed(0), 3);

    now = 0.55;
    SDL_Texture* later = textures->Texture(player->Texture());
    ASSERT_NE(later, nullptr);
    EXPECT_NEAR(DrawnRed(later), ExpectedRed(5), 3) << "the frame of the clock's time";
}

TEST_F(VideoTexturesTest, UnknownOrDestroyedPlayersHaveNoTexture) {
    EXPECT_EQ(textures->Texture(0), nullptr);
    EXPECT_EQ(textures->Texture(12345), nullptr);

    auto player = factory.CreatePlayer();
    player->SetClip("Video/Grey");
    player->Play();
    const auto id = player->Texture();
    ASSERT_NE(textures->Texture(id), nullptr);
    player.reset();
    EXPECT_EQ(textures->Texture(id), nullptr);
}

}  // namespace
