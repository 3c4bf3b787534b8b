#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backends/common/LibpngCodec.h"
#include "backends/headless/FakeCameras.h"
#include "backends/headless/FixedPhotoFolders.h"
#include "backends/headless/MemoryAssetReader.h"
#include "backends/headless/MemoryPictureTextures.h"
#include "engine/Engine.h"
#include "engine/ui/Toggle.h"
#include "photobooth/PhotoboothController.h"
#include "photobooth/PhotoboothScene.h"
#include "photobooth/StickerPositioning.h"
#include "tests/app/StartingFlowTestApp.h"
#include "tests/support/TempFolder.h"

namespace phototest {

// A solid red square, the art of every sticker in these tests.
inline std::string RedSquarePng() {
    platform::Picture square;
    square.width = square.height = 8;
    square.rgba.assign(8 * 8 * 4, 0);
    for (std::size_t i = 0; i < square.rgba.size(); i += 4) {
        square.rgba[i] = 255;
        square.rgba[i + 3] = 255;
    }
    const auto bytes = backends::LibpngCodec().Encode(square);
    return std::string(bytes->begin(), bytes->end());
}

// The photo booth scene in a headless app with a fake camera, photo folders in a temporary
// folder and the real PNG codec.
struct Booth {
    explicit Booth(std::vector<platform::CameraDevice> cameras = {{"Rear", false}},
                   const backends::MemorySettingsStore& stored = {})
        : app(stored) {
        auto& services = app.engine.platform();
        services.Emplace<platform::Cameras, backends::FakeCameras>(std::move(cameras));
        textures = &services.Emplace<platform::PictureTextures, backends::MemoryPictureTextures>();
        services.Emplace<platform::PhotoFolders, backends::FixedPhotoFolders>(PrivateFolder(),
                                                                              SharedFolder());
        services.Emplace<platform::PngCodec, backends::LibpngCodec>();
        auto reader = std::make_unique<backends::MemoryAssetReader>();
        const std::string red = RedSquarePng();
        for (const char* sticker :
             {"Sticker_Robot", "Sticker_RobotWink", "Sticker_Ball", "Sticker_Dock",
              "Sticker_Battery", "Sticker_Heart", "Sticker_Star", "Sticker_Bolt"})
            reader->Put(std::string("Sprites/Photobooth/") + sticker, platform::AssetKind::Sprite,
                        red);
        app.engine.resources().SetReader(std::move(reader));
        std::filesystem::create_directories(PrivateFolder());
        app.engine.RegisterScene("PhotoboothScene", kelvan::BuildPhotoboothScene);
        app.RegisterPlaceholder("MainMenuScene");
        app.RegisterPlaceholder("LoadingScene");
    }

    // Loads the scene and lets its controller start.
    kelvan::PhotoboothController& Open() {
        app.StartGameManager();
        app.Load("PhotoboothScene");
        controller = app.engine.FindObjectOfType<kelvan::PhotoboothController>(true);
        controller->clock = [this] { return clockMs; };
        app.engine.StepFrames(1);
        return *controller;
    }

    std::filesystem::path PrivateFolder() const { return temp / "data"; }
    std::filesystem::path SharedFolder() const { return temp / "Pictures" / "Kelvan"; }

    std::vector<std::string> Names(const std::filesystem::path& folder) const {
        std::vector<std::string> names;
        if (!std::filesystem::exists(folder)) return names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string SavedSetting() const {
        return app.settings->saved ? app.settings->saved->GetString("SavedPhotoPaths") : "";
    }
    std::vector<std::string> ThumbnailFiles() const;
    std::size_t PlacedStickers() const {
        std::size_t placed = 0;
        for (auto* s : app.engine.FindObjectsOfType<kelvan::StickerPositioning>(true))
            if (s->stickerType == kelvan::StickerType::Sticker &&
                !s->gameObject().IsBeingDestroyed())
                ++placed;
        return placed;
    }
    // Presses the well and drags the new sticker to the photo's centre.
    void DragStickerToPhotoCentre(std::string_view well);
    // Turns selection on and ticks the thumbnails at these gallery places.
    void Select(const std::vector<std::size_t>& places);

    testsupport::TempFolder temp;
    testapp::StartingFlowTestApp app;
    backends::MemoryPictureTextures* textures = nullptr;
    kelvan::PhotoboothController* controller = nullptr;
    // 2026-12-25 12:00:00.123 UTC, in Unix milliseconds.
    double clockMs = 1798200000123.0;
};

}  // namespace phototest
