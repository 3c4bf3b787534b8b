#include <SDL_image.h>

#include <cstring>

#include "RenderFixture.h"
#include "backends/sdl/Screenshot.h"
#include "engine/ui/Text.h"
#include "tests/support/TempFolder.h"

namespace sdltest {
namespace {

// Lit pixels in an engine-space box (inclusive corners).
int LitPixels(const RenderFixture& f, int x0, int y0, int x1, int y1) {
    int lit = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            lit += f.PixelAt(x, y) != kBlackPixel ? 1 : 0;
    return lit;
}

struct TextFixture : RenderFixture {
    engine::Text& MakeLabel(const std::string& text, engine::Vector2 size, engine::Vector2 at) {
        auto& object = engine.CreateObject("Label", &canvas);
        object.rectTransform().sizeDelta = size;
        object.rectTransform().anchoredPosition = at;
        auto& label = object.AddComponent<engine::Text>();
        label.text = text;
        label.fontSize = 24;
        return label;
    }
};

TEST_F(TextFixture, LabelDrawsInsideItsRectOnly) {
    MakeLabel("HELLO", {120, 40}, {-60, 40});
    DrawFrame();
    // The rect spans x 40..160 and y 140..180 of the 320×240 screen.
    EXPECT_GT(LitPixels(*this, 40, 140, 159, 179), 20);
    EXPECT_EQ(LitPixels(*this, 170, 0, 319, 239), 0);
    EXPECT_EQ(LitPixels(*this, 0, 0, 319, 130), 0);
}

TEST_F(TextFixture, LongTextWrapsWithinTheRectWidth) {
    MakeLabel("one two three four five six seven", {100, 200}, {0, 0});
    DrawFrame();
    EXPECT_EQ(LitPixels(*this, 0, 0, 105, 239), 0);
    EXPECT_EQ(LitPixels(*this, 215, 0, 319, 239), 0);
    EXPECT_GT(LitPixels(*this, 110, 0, 210, 239), 40);
}

TEST_F(TextFixture, AlignmentPlacesTheTextInItsRect) {
    auto& label = MakeLabel("Hi", {300, 200}, {0, 0});
    label.alignment = engine::Text::Alignment::LowerRight;
    DrawFrame();
    // The rect spans x 10..310 and y 20..220; the text sits in its lower right corner.
    EXPECT_GT(LitPixels(*this, 250, 20, 309, 60), 10);
    EXPECT_EQ(LitPixels(*this, 10, 20, 200, 219), 0);
    EXPECT_EQ(LitPixels(*this, 10, 80, 309, 219), 0);
}

TEST_F(TextFixture, LabelInTheTintDrawsThatColour) {
    auto& label = MakeLabel("WWWW", {200, 60}, {0, 0});
    label.color = kRed;
    DrawFrame();
    bool sawRed = false;
    for (int x = 60; x < 260 && !sawRed; ++x)
        sawRed = PixelAt(x, 120) == kRedPixel;
    EXPECT_TRUE(sawRed);
    EXPECT_EQ(LitPixels(*this, 60, 90, 260, 150) > 0, true);
}

TEST_F(TextFixture, TransparentLabelDrawsNothing) {
    auto& label = MakeLabel("HELLO", {200, 60}, {0, 0});
    label.color.a = 0;
    DrawFrame();
    EXPECT_EQ(LitPixels(*this, 0, 0, 319, 239), 0);
}

TEST_F(RenderFixture, ScreenshotIsAPngOfTheWindowSizeWithTheFrame) {
    MakeImage("Patch", kRed, {40, 40}, {0, 0});
    DrawFrame();
    testsupport::TempFolder folder;
    const auto path = (folder / "shot.png").string();
    ASSERT_TRUE(backends::SaveScreenshot(window->renderer(), path));
    const auto freeSurface = [](SDL_Surface* s) { SDL_FreeSurface(s); };
    std::unique_ptr<SDL_Surface, decltype(freeSurface)> shot(IMG_Load(path.c_str()), freeSurface);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, kWidth);
    EXPECT_EQ(shot->h, kHeight);
    Uint8 r = 0, g = 0, b = 0;
    const auto* row = static_cast<const Uint8*>(shot->pixels) + (kHeight / 2) * shot->pitch;
    Uint32 centre = 0;
    std::memcpy(&centre, row + (kWidth / 2) * shot->format->BytesPerPixel,
                shot->format->BytesPerPixel);
    SDL_GetRGB(centre, shot->format, &r, &g, &b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
}

TEST_F(RenderFixture, ScreenshotToAnUnwritablePlaceFails) {
    DrawFrame();
    EXPECT_FALSE(backends::SaveScreenshot(window->renderer(), "/nonexistent-folder/shot.png"));
}

}  // namespace
}  // namespace sdltest
