#include <algorithm>
#include <cmath>
#include <vector>

#include "RenderFixture.h"
#include "engine/ui/LightningPath.h"

namespace sdltest {
namespace {

using engine::LightningPath;

constexpr engine::Color kGreen{0, 1, 0, 1};
constexpr Uint32 kGreenPixel = 0x00FF00u;

// A flashing bolt along a level line 20 pixels above the screen's centre, 200 pixels long.
struct LightningTest : RenderFixture {
    static constexpr int kPathY = 20;
    static constexpr int kHalfLength = 100;
    LightningPath& path = MakePath();

    LightningPath& MakePath() {
        auto& object = engine.CreateObject("Wire", &canvas);
        auto& p = object.AddComponent<LightningPath>();
        p.points = {{-kHalfLength, kPathY}, {0, kPathY}, {kHalfLength, kPathY}};
        p.boltColor = kRed;
        p.glowColor = kGreen;
        p.glowWidth = 14;
        p.boltWidth = 3;
        return p;
    }
    // The whole frame, row 0 at the bottom, as 0xRRGGBB.
    std::vector<Uint32> Frame() const {
        std::vector<Uint32> pixels(kWidth * kHeight);
        SDL_RenderReadPixels(window->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             kWidth * 4);
        std::vector<Uint32> upright(pixels.size());
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                upright[y * kWidth + x] = pixels[(kHeight - 1 - y) * kWidth + x] & 0xFFFFFFu;
        return upright;
    }
};

TEST_F(LightningTest, AStraightBoltHasItsCoreColourOnThePathAndItsGlowBesideIt) {
    path.jitter = 0;
    DrawFrame();
    for (int dx : {-80, -30, 0, 45, 90}) {
        EXPECT_EQ(PixelFromCentre(dx, kPathY), kRedPixel) << dx;
        EXPECT_EQ(PixelFromCentre(dx, kPathY + 5), kGreenPixel) << dx;
        EXPECT_EQ(PixelFromCentre(dx, kPathY - 5), kGreenPixel) << dx;
        EXPECT_EQ(PixelFromCentre(dx, kPathY + 15), kBlackPixel) << dx;
    }
    EXPECT_EQ(PixelFromCentre(0, -kPathY), kBlackPixel) << "the mirror place, if y were flipped";
    EXPECT_EQ(PixelFromCentre(kHalfLength + 20, kPathY), kBlackPixel) << "past its end";
}

TEST_F(LightningTest, AJaggedBoltGlowsAlongThePathAndNowhereFarFromIt) {
    path.jitter = 10;
    path.glowColor = {0, 1, 0, 0.5f};
    DrawFrame();
    const std::vector<Uint32> frame = Frame();
    const int reach = static_cast<int>(path.jitter + path.glowWidth / 2) + 2;
    const int pathRow = kHeight / 2 + kPathY;
    for (int x = kWidth / 2 - kHalfLength + 5; x <= kWidth / 2 + kHalfLength - 5; x += 10) {
        bool glowing = false;
        for (int y = pathRow - reach; y <= pathRow + reach; ++y) {
            const Uint32 p = frame[y * kWidth + x];
            glowing = glowing || ((p >> 8 & 0xFF) > 0 && (p >> 16) == 0);
        }
        EXPECT_TRUE(glowing) << "column " << x;
    }
    int strays = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool nearPath =
                std::abs(y - pathRow) <= reach && std::abs(x - kWidth / 2) <= kHalfLength + reach;
            if (!nearPath && frame[y * kWidth + x] != kBlackPixel) ++strays;
        }
    EXPECT_EQ(strays, 0);
}

TEST_F(LightningTest, BetweenFlashesNothingIsDrawn) {
    path.repeat = false;
    engine.StepSeconds(1.0);
    const std::vector<Uint32> frame = Frame();
    EXPECT_EQ(std::count(frame.begin(), frame.end(), kBlackPixel), static_cast<long>(frame.size()));
}

TEST_F(LightningTest, TheBoltFollowsItsObjectsPlaceAndScale) {
    path.jitter = 0;
    path.gameObject().rectTransform().anchoredPosition = {0, -60};
    path.gameObject().rectTransform().localScale = {0.5f, 0.5f, 1};
    DrawFrame();
    EXPECT_EQ(PixelFromCentre(40, -60 + kPathY / 2), kRedPixel);
    EXPECT_EQ(PixelFromCentre(70, -60 + kPathY / 2), kBlackPixel) << "half as long";
    EXPECT_EQ(PixelFromCentre(0, kPathY), kBlackPixel);
}

}  // namespace
}  // namespace sdltest
