#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "RenderFixture.h"
#include "backends/headless/MemoryAssetReader.h"
#include "backends/sdl/FfmpegVideoPlayer.h"
#include "backends/sdl/SdlAudioOutput.h"
#include "engine/ui/Text.h"
#include "tests/sdl/MediaTestVideo.h"
#include "tests/sdl/MediaWavFile.h"
#include "tests/support/TempFolder.h"

namespace sdltest {
namespace {

using platform::AssetKind;

// The bytes of a file that one of the helpers writing files makes; the file is gone after.
std::string BytesMadeBy(const std::string& fileName,
                        const std::function<void(const std::filesystem::path&)>& write) {
    testsupport::TempFolder folder;
    write(folder / fileName);
    std::ifstream in(folder / fileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The app's package as a phone has it: resources with no file behind them.
std::unique_ptr<backends::MemoryAssetReader> MakePackage() {
    auto package = std::make_unique<backends::MemoryAssetReader>();
    package->Put("Menu/Halves", AssetKind::Sprite, BytesMadeBy("halves.png", [](const auto& path) {
                     std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> picture(
                         SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888),
                         SDL_FreeSurface);
                     SDL_FillRect(picture.get(), nullptr, 0xFFFFFF00u);
                     const SDL_Rect left{0, 0, 32, 64};
                     SDL_FillRect(picture.get(), &left, 0xFF0000FFu);
                     IMG_SavePNG(picture.get(), path.c_str());
                 }));
    package->Put("Fonts/Narrow", AssetKind::Font, BytesMadeBy("narrow.otf", [](const auto& path) {
                     std::filesystem::copy_file(
                         "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf", path);
                 }));
    package->Put("Fonts/Test GLOW", AssetKind::Text,
                 R"({"glow": "#FF00FF", "passes": [{"outline": 20, "alpha": 255}]})");
    package->Put("Audio/Beep", AssetKind::Audio, BytesMadeBy("beep.wav", [](const auto& path) {
                     WriteWav(path, {22050, 1, 16, 11025});
                 }));
    package->Put("Video/Grey", AssetKind::Video, BytesMadeBy("grey.mp4", [](const auto& path) {
                     std::string error;
                     EXPECT_TRUE(WriteGreyVideo(path, 10, 10, error)) << error;
                 }));
    return package;
}

struct PackagedDrawing : RenderFixture {
    const backends::MemoryAssetReader* package = nullptr;

    void SetUp() override {
        auto reader = MakePackage();
        package = reader.get();
        engine.resources().SetReader(std::move(reader));
    }
    engine::Text& MakeLabel(const std::string& font, const std::string& material) {
        auto& object = engine.CreateObject("Label", &canvas);
        object.rectTransform().sizeDelta = {300, 80};
        auto& label = object.AddComponent<engine::Text>();
        label.text = "MMMMMM";
        label.fontSize = 40;
        label.font = font;
        label.fontMaterial = material;
        return label;
    }
    int Count(Uint32 pixel) const {
        int count = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                count += PixelAt(x, y) == pixel;
        return count;
    }
};

TEST_F(PackagedDrawing, ASpriteFromThePackageIsDrawn) {
    auto& image = MakeImage("Picture", engine::Color::White(), {64, 64}, {0, 0});
    image.sprite = "Menu/Halves";
    DrawFrame();
    EXPECT_EQ(PixelFromCentre(-16, 0), 0x0000FFu);
    EXPECT_EQ(PixelFromCentre(16, 0), 0xFFFF00u);
    EXPECT_TRUE(engine.resources().missing().empty());
}

TEST_F(PackagedDrawing, AFontAndAGlowMaterialFromThePackageDrawTheLabel) {
    auto& label = MakeLabel("Fonts/Narrow", "Fonts/Test GLOW");
    DrawFrame();
    const int narrow = renderer.drawnTexts().at(0).ink.w;
    EXPECT_GT(Count(0xFF00FFu), 50) << "the glow of the packaged material";
    label.font = "Fonts/Nowhere";
    DrawFrame();
    EXPECT_GT(renderer.drawnTexts().at(0).ink.w, narrow * 5 / 4)
        << "the packaged face is the narrow one; a missing one falls back to the wide face";
    EXPECT_EQ(engine.resources().missing(), std::vector<std::string>{"Fonts/Nowhere"});
    EXPECT_EQ(std::count(package->opened().begin(), package->opened().end(), "Fonts/Narrow"), 1)
        << "read once for every size it is drawn at";
}

TEST(PackagedMedia, ASoundAndAVideoFromThePackagePlay) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Resources resources;
    resources.SetReader(MakePackage());
    {
        backends::SdlAudioOutput audio(resources);
        ASSERT_TRUE(audio.HasDevice());
        const auto clip = audio.LoadClip("Audio/Beep", "Beep");
        ASSERT_NE(clip, 0u);
        EXPECT_NEAR(audio.ClipLength(clip), 0.5, 0.002);
    }
    double now = 0.0;
    backends::FfmpegVideoPlayer player([&] { return now; }, resources, 1);
    player.SetClip("Video/Grey");
    player.Prepare();
    ASSERT_TRUE(player.IsPrepared());
    EXPECT_EQ(player.FrameCount(), 10u);
    player.Play();
    now = 0.55;
    const auto& pixels = player.FrameRGBA();
    ASSERT_FALSE(pixels.empty());
    const std::size_t middle =
        (static_cast<std::size_t>(player.Height() / 2) * player.Width() + player.Width() / 2) * 4;
    ASSERT_LT(middle, pixels.size());
    // Frame 5; video grey levels are in the limited range 16..235.
    EXPECT_NEAR(pixels[middle], (GreyLevel(5) - 16) * 255.0 / 219.0, 3);
    EXPECT_TRUE(resources.missing().empty());
}

}  // namespace
}  // namespace sdltest
