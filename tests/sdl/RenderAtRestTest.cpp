#include <cstdint>

#include "RenderFixture.h"
#include "engine/ui/LightningPath.h"

namespace sdltest {
namespace {

constexpr std::uint64_t kVideo = 7;

// What redraws a window at rest, drawn with unchanged frames skipped as in the app's window.
struct AtRest : RenderFixture {
    void SetUp() override { renderer.SetSkipUnchangedFrames(true); }
    // Frames drawn over this many engine frames.
    int DrawnOver(int frames) {
        const int before = renderer.framesDrawn();
        for (int i = 0; i < frames; ++i)
            DrawFrame();
        return renderer.framesDrawn() - before;
    }
};

TEST_F(AtRest, AVideoIsDrawnAgainOnlyWhenItsPictureChanges) {
    struct TextureDeleter {
        void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    };
    std::unique_ptr<SDL_Texture, TextureDeleter> frame(SDL_CreateTexture(
        window->renderer(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, 4, 4));
    std::int64_t shownFrame = 0;
    renderer.SetExternalTextures([&](std::uint64_t) { return frame.get(); },
                                 [&](std::uint64_t) { return shownFrame; });
    MakeImage("Video", {1, 1, 1, 1}, {100, 100}, {0, 0}).texture = kVideo;
    EXPECT_EQ(DrawnOver(1), 1);
    EXPECT_EQ(DrawnOver(10), 0) << "a paused video";
    int drawn = 0;
    // A 30-frames-a-second video in a 60-frames-a-second window.
    for (int i = 0; i < 20; ++i) {
        shownFrame += i % 2;
        drawn += DrawnOver(1);
    }
    EXPECT_EQ(drawn, 10);
}

TEST_F(AtRest, ABoltThatIsNotFlashingDoesNotRedraw) {
    auto& bolt = engine.CreateObject("Wire", &canvas).AddComponent<engine::LightningPath>();
    bolt.points = {{-50, 0}, {50, 0}};
    bolt.repeat = false;
    // One flash of 0.2 s, then the bolt stays dark.
    engine.StepSeconds(0.5);
    EXPECT_FALSE(bolt.IsFlashing());
    EXPECT_EQ(DrawnOver(30), 0);
    bolt.Flash();
    EXPECT_GE(DrawnOver(3), 1) << "a new flash shows";
}

}  // namespace
}  // namespace sdltest
