#include <functional>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/ui/Text.h"

namespace sdltest {
namespace {

// A still scene under a dimming popup, drawn every frame (no skipping), as a benchmark or a
// scenario's last frame would.
struct LayerFixture : RenderFixture {
    engine::Image& background = MakeImage("Background", {0.2f, 0.3f, 0.8f, 1}, {320, 240}, {0, 0});
    engine::Image& tile = MakeImage("Tile", {1, 0.5f, 0, 0.8f}, {200, 160}, {-40, 0});
    engine::Image& dim = MakeImage("Dim", {0, 0, 0, 0.6f}, {320, 240}, {0, 0});
    engine::Image& window = MakeImage("Window", {0.9f, 0.9f, 0.9f, 0.9f}, {160, 100}, {0, 0});
    engine::Image& spinner = MakeImage("Spinner", kRed, {20, 20}, {0, -30});
    engine::Text& label = MakeLabel();

    engine::Text& MakeLabel() {
        auto& object = engine.CreateObject("Label", &canvas);
        object.rectTransform().sizeDelta = {140, 40};
        object.rectTransform().anchoredPosition = {0, 20};
        auto& text = object.AddComponent<engine::Text>();
        text.text = "HELLO";
        return text;
    }
    // The whole picture as 0xRRGGBB.
    std::vector<Uint32> Picture() const {
        std::vector<Uint32> pixels(kWidth * kHeight);
        SDL_RenderReadPixels(RenderFixture::window->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                             pixels.data(), kWidth * 4);
        for (Uint32& p : pixels)
            p &= 0xFFFFFFu;
        return pixels;
    }
    // The same scene drawn from scratch by a renderer that has kept nothing.
    std::vector<Uint32> FreshPicture() {
        backends::SdlRenderer fresh(RenderFixture::window->renderer());
        fresh.Draw(engine);
        return Picture();
    }
    // Draws frames, moving the spinner in each.
    void DrawMoving(int frames) {
        for (int i = 0; i < frames; ++i) {
            spinner.gameObject().rectTransform().anchoredPosition.x = static_cast<float>(i % 7);
            DrawFrame();
        }
    }
};

TEST_F(LayerFixture, AFrameThatChangesOnlyAboveTheStillPartDrawsOnlyWhatIsAbove) {
    DrawMoving(4);
    EXPECT_EQ(renderer.graphicsDrawnLastFrame(), 2u) << "the spinner and the label over it";
    const std::vector<Uint32> kept = Picture();
    EXPECT_EQ(kept, FreshPicture()) << "the same picture as drawn from scratch";
}

TEST_F(LayerFixture, AnUnchangedFrameIsOneCopy) {
    for (int i = 0; i < 4; ++i)
        DrawFrame();
    EXPECT_EQ(renderer.graphicsDrawnLastFrame(), 0u);
    const std::vector<Uint32> kept = Picture();
    EXPECT_EQ(kept, FreshPicture());
}

TEST_F(LayerFixture, WhatChangesUnderThePopupStillShows) {
    DrawMoving(4);
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    for (const Change& c : {
             Change{"recoloured",
                    [&] {
                        tile.color = {0, 1, 0, 0.8f};
                    }},
             Change{"moved",
                    [&] {
                        tile.gameObject().rectTransform().anchoredPosition = {40, 0};
                    }},
             Change{"hidden", [&] { tile.gameObject().SetActive(false); }},
             Change{"popup gone", [&] { dim.gameObject().SetActive(false); }},
         }) {
        c.apply();
        DrawMoving(3);
        const std::vector<Uint32> kept = Picture();
        EXPECT_EQ(kept, FreshPicture()) << c.what;
    }
}

TEST_F(LayerFixture, LabelsKeptInTheLayerAreStillReportedAsDrawn) {
    for (int i = 0; i < 4; ++i)
        DrawFrame();
    ASSERT_EQ(renderer.graphicsDrawnLastFrame(), 0u) << "the label came with the layer";
    ASSERT_EQ(renderer.drawnTexts().size(), 1u);
    EXPECT_EQ(renderer.drawnTexts()[0].path, "Canvas/Label");
}

}  // namespace
}  // namespace sdltest
