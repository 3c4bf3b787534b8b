#include <benchmark/benchmark.h>

#include <string>

#include "app/SceneKit.h"
#include "backends/common/LibpngCodec.h"
#include "backends/headless/MemoryAssetReader.h"
#include "catalogue/VideoRequests.h"
#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "photobooth/StickerCompositor.h"
#include "photobooth/StickerPositioning.h"

namespace {

platform::Picture Flat(int width, int height, std::uint8_t alpha) {
    platform::Picture picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.assign(static_cast<std::size_t>(width) * height * 4, alpha);
    return picture;
}

// Saving a 1280×720 photo with three 200×200 stickers: drawing them in and encoding the PNG.
void BM_StickerPhotoSave(benchmark::State& state) {
    engine::Engine engine;
    engine.screen().width = 1920;
    engine.screen().height = 1080;
    backends::LibpngCodec codec;
    const auto sticker = codec.Encode(Flat(200, 200, 200));
    auto reader = std::make_unique<backends::MemoryAssetReader>();
    reader->Put("Sticker", platform::AssetKind::Sprite,
                std::string(sticker->begin(), sticker->end()));
    engine.resources().SetReader(std::move(reader));
    auto& canvas = kelvan::SceneKit::Canvas(engine, "Canvas");
    auto& photo = kelvan::SceneKit::Image(canvas, "photo", "", {0, 0}, {1280, 720});
    for (int i = 0; i < 3; ++i) {
        auto& image = kelvan::SceneKit::Image(photo.gameObject(), "Sticker", "Sticker",
                                              {-300.0f + 300 * i, 0}, {200, 200});
        image.gameObject().AddComponent<kelvan::StickerPositioning>();
    }
    const platform::Picture camera = Flat(1280, 720, 120);
    kelvan::StickerCompositor compositor(engine, codec);
    for (auto _ : state) {
        auto png = codec.Encode(compositor.Compose(camera, photo.gameObject()));
        benchmark::DoNotOptimize(png);
    }
}
BENCHMARK(BM_StickerPhotoSave)->Unit(benchmark::kMillisecond);

// Reading a playlist answer of 50 videos.
void BM_ReadVideoListing(benchmark::State& state) {
    std::string body = R"({"items": [)";
    for (int i = 0; i < 50; ++i) {
        if (i) body += ",";
        body += R"({"id": "item)" + std::to_string(i) +
                R"(", "snippet": {"title": "Kelvan video number )" + std::to_string(i) +
                R"(", "description": "A longer text that the listing does not read at all.",
                "resourceId": {"kind": "youtube#video", "videoId": "vid)" +
                std::to_string(i) + R"("},
                "thumbnails": {"default": {"url": "https://i.example/vi/)" +
                std::to_string(i) + R"(/default.jpg", "width": 120, "height": 90},
                "medium": {"url": "https://i.example/vi/)" +
                std::to_string(i) + R"(/mqdefault.jpg", "width": 320, "height": 180}}}})";
    }
    body += "]}";
    for (auto _ : state) {
        auto listing = kelvan::VideoRequests::ReadListing(body, "medium");
        benchmark::DoNotOptimize(listing);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_ReadVideoListing)->Unit(benchmark::kMicrosecond);

}  // namespace
