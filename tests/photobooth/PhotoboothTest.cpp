#include <gtest/gtest.h>

#include <fstream>

#include "backends/common/LibpngCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "photobooth/PhoneCamera.h"
#include "tests/photobooth/PhotoboothFixture.h"
#include "tests/support/LogLines.h"

namespace {

using kelvan::PhotoboothMode;
using phototest::Booth;

constexpr char kFirst[] = "1798171200123.png";  // the fixture's clock

platform::Picture ReadPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    auto picture = backends::LibpngCodec().Decode(bytes, 1 << 24);
    return picture ? *picture : platform::Picture{};
}

const std::uint8_t* Pixel(const platform::Picture& picture, int x, int y) {
    return &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
}

void WriteFile(const std::filesystem::path& file, std::string_view text) {
    std::ofstream(file, std::ios::binary) << text;
}

TEST(PhotoboothCamera, TheRearCameraRunsInCameraModeAndTakingAPhotoFreezesItForStickers) {
    Booth booth({{"Front", true}, {"Rear", false}});
    auto& controller = booth.Open();
    auto* camera = booth.app.engine.FindObjectOfType<kelvan::PhoneCamera>();
    ASSERT_TRUE(camera->camAvailable);
    EXPECT_FALSE(camera->isFrontCameraSelected);
    EXPECT_EQ(controller.currentMode, PhotoboothMode::CameraMode);
    EXPECT_TRUE(camera->selectedCam->IsPlaying());
    EXPECT_FALSE(booth.app.engine.Find("NoCameraText"));
    const auto* shown =
        booth.textures->Find(controller.photoImage->GetComponent<engine::Image>()->texture);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->rgba, backends::FakeCameras::TestPicture(1920, 1080).rgba);

    ASSERT_TRUE(booth.app.ui.Click("TakePhotoButton").ok());
    EXPECT_EQ(controller.currentMode, PhotoboothMode::StickerMode);
    EXPECT_FALSE(camera->selectedCam->IsPlaying()) << "the last frame stays as the photo";
    EXPECT_TRUE(booth.app.engine.Find("StickerModePanel"));
    EXPECT_FALSE(booth.app.engine.Find("CameraModePanel"));
}

TEST(PhotoboothCamera, SwappingStartsTheOtherCameraAndLeavesTheFirstRunning) {
    Booth booth({{"Rear", false}, {"Front", true}});
    booth.Open();
    auto* camera = booth.app.engine.FindObjectOfType<kelvan::PhoneCamera>();
    platform::CameraFeed* rear = camera->selectedCam;
    EXPECT_EQ(rear, camera->backCam.get());
    ASSERT_TRUE(booth.app.ui.Click("SwapCameraButton").ok());
    EXPECT_TRUE(camera->isFrontCameraSelected);
    EXPECT_EQ(camera->selectedCam, camera->frontCam.get());
    EXPECT_TRUE(camera->selectedCam->IsPlaying());
    EXPECT_TRUE(rear->IsPlaying()) << "the other feed is not stopped";
    camera->SwapCameraFrontBack();
    EXPECT_FALSE(camera->isFrontCameraSelected);
}

TEST(PhotoboothCamera, ACameraWithoutAControllerSaysSo) {
    testsupport::LogLines log;
    Booth booth;
    booth.app.engine.CreateObject("Camera").AddComponent<kelvan::PhoneCamera>();
    EXPECT_EQ(log.Count("Error: No PhotoboothController found"), 1u);
}

TEST(PhotoboothCamera, WithoutACameraTheBoothSaysSoAndStillSavesStickerPhotos) {
    testsupport::LogLines log;
    Booth booth(std::vector<platform::CameraDevice>{});
    auto& controller = booth.Open();
    EXPECT_EQ(log.Count("No camera detected"), 1u);
    EXPECT_FALSE(booth.app.engine.FindObjectOfType<kelvan::PhoneCamera>()->camAvailable);
    EXPECT_TRUE(booth.app.engine.Find("NoCameraText"));
    controller.DoStickerMode();
    controller.SaveStickerPhoto();
    EXPECT_EQ(booth.Names(booth.PrivateFolder()), std::vector<std::string>{kFirst});
}

TEST(PhotoboothStickers, AStickerDraggedFromItsWellIsSavedIntoThePhotoInBothFolders) {
    testsupport::LogLines log;
    Booth booth;
    auto& controller = booth.Open();
    booth.app.ui.Click("TakePhotoButton").ok();
    booth.DragStickerToPhotoCentre("Well_Sticker_Heart");
    ASSERT_EQ(booth.PlacedStickers(), 1u);

    booth.app.ui.Click("SaveButton").ok();
    EXPECT_EQ(controller.currentMode, PhotoboothMode::GalleryMode);
    EXPECT_EQ(booth.Names(booth.PrivateFolder()), std::vector<std::string>{kFirst});
    EXPECT_EQ(booth.Names(booth.SharedFolder()), std::vector<std::string>{kFirst});
    EXPECT_EQ(booth.SavedSetting(), kFirst) << "stored and saved";
    EXPECT_EQ(log.Count("the timestamp: 1798171200123"), 1u);
    EXPECT_EQ(log.Count("TakePhoto, saving to " + (booth.PrivateFolder() / kFirst).string()), 1u);

    const platform::Picture saved = ReadPng(booth.PrivateFolder() / kFirst);
    const platform::Picture camera = backends::FakeCameras::TestPicture(1920, 1080);
    ASSERT_EQ(saved.width, camera.width);
    const std::uint8_t* centre = Pixel(saved, saved.width / 2, saved.height / 2);
    EXPECT_EQ((std::vector<int>{centre[0], centre[1], centre[2]}), (std::vector<int>{255, 0, 0}))
        << "the red sticker lies over the photo's centre";
    EXPECT_EQ(std::vector<std::uint8_t>(Pixel(saved, 0, 0), Pixel(saved, 0, 0) + 4),
              std::vector<std::uint8_t>(Pixel(camera, 0, 0), Pixel(camera, 0, 0) + 4))
        << "away from the sticker the photo is the camera's";
    EXPECT_EQ(ReadPng(booth.SharedFolder() / kFirst).rgba, saved.rgba);
}

TEST(PhotoboothStickers, LeavingStickerModeRemovesThePlacedStickersButNotTheWells) {
    Booth booth;
    auto& controller = booth.Open();
    booth.app.ui.Click("TakePhotoButton").ok();
    booth.DragStickerToPhotoCentre("Well_Sticker_Robot");
    booth.DragStickerToPhotoCentre("Well_Sticker_Star");
    ASSERT_EQ(booth.PlacedStickers(), 2u);
    controller.DoCameraMode();
    booth.app.engine.StepFrames(1);
    EXPECT_EQ(booth.PlacedStickers(), 0u);
    controller.DoStickerMode();
    EXPECT_TRUE(booth.app.engine.Find("Well_Sticker_Robot"));
}

TEST(PhotoboothStickers, APlacedStickerCanBePickedUpAgainAndMoved) {
    Booth booth;
    booth.Open();
    booth.app.ui.Click("TakePhotoButton").ok();
    booth.DragStickerToPhotoCentre("Well_Sticker_Ball");
    auto* sticker = booth.app.engine.Find("photoImage/Sticker");
    ASSERT_TRUE(sticker);
    const engine::Vector2 before = sticker->rectTransform().anchoredPosition;
    ASSERT_TRUE(booth.app.ui.Drag("photoImage/Sticker", {100, 0}, 5).ok());
    const engine::Vector2 after = sticker->rectTransform().anchoredPosition;
    EXPECT_GT(after.x, before.x + 10);
    EXPECT_FALSE(sticker->GetComponent<kelvan::StickerPositioning>()->isDragging);
    EXPECT_FLOAT_EQ(sticker->rectTransform().localScale.x, 1.0f) << "dropped at its own scale";
}

TEST(PhotoboothSaving, TwoSavesInOneMillisecondShareANameAndTheListNamesItTwice) {
    Booth booth;
    auto& controller = booth.Open();
    controller.DoStickerMode();
    controller.SaveStickerPhoto();
    controller.SaveStickerPhoto();
    EXPECT_EQ(booth.Names(booth.PrivateFolder()), std::vector<std::string>{kFirst});
    EXPECT_EQ(booth.SavedSetting(), std::string(kFirst) + "," + kFirst);
    booth.clockMs += 0.5;
    controller.SaveStickerPhoto();
    EXPECT_EQ(booth.Names(booth.PrivateFolder()),
              (std::vector<std::string>{"1798171200123-5.png", kFirst}));
}

TEST(PhotoboothGallery, ShowsEveryPngOfTheFolderInNameOrderAndOnlyLogsTheOthers) {
    testsupport::LogLines log;
    Booth booth;
    booth.Open();
    auto& controller = *booth.controller;
    controller.DoStickerMode();
    booth.clockMs += 377;
    controller.SaveStickerPhoto();
    booth.clockMs -= 377;
    controller.SaveStickerPhoto();
    WriteFile(booth.PrivateFolder() / "notes.txt", "not a photo");
    WriteFile(booth.PrivateFolder() / "broken.png", "not a png either");
    controller.DoGalleryMode();
    EXPECT_EQ(booth.ThumbnailFiles(),
              (std::vector<std::string>{kFirst, "1798171200500.png", "broken.png"}))
        << "every .png file of the folder, listed in the setting or not";
    EXPECT_EQ(log.Count("Loading file: " + (booth.PrivateFolder() / "notes.txt").string()), 1u);
    EXPECT_EQ(controller.photoSelectToggles.size(), 3u);
    EXPECT_TRUE(booth.textures->Find(controller.galleryThumbnails[0]->texture));
    EXPECT_FALSE(booth.textures->Find(controller.galleryThumbnails[2]->texture))
        << "a damaged file shows no picture";
    EXPECT_EQ(log.Containing("is no PNG picture").size(), 1u);

    controller.DoCameraMode();
    booth.app.engine.StepFrames(1);
    EXPECT_TRUE(controller.galleryThumbnails.empty());
    EXPECT_FALSE(booth.app.engine.Find("GalleryThumbnail"));
}

TEST(PhotoboothGallery, DeletingSelectedPhotosUpdatesTheListAndKeepsTheSharedCopies) {
    Booth booth;
    auto& controller = booth.Open();
    controller.DoStickerMode();
    for (int i = 0; i < 3; ++i) {
        booth.clockMs += 1;
        controller.SaveStickerPhoto();
    }
    const std::vector<std::string> names = {"1798171200124.png", "1798171200125.png",
                                            "1798171200126.png"};
    controller.DoGalleryMode();
    ASSERT_EQ(booth.ThumbnailFiles(), names);
    EXPECT_FALSE(controller.trashButton->interactable());
    EXPECT_FALSE(controller.photoSelectToggles[0]->gameObject().activeSelf());

    booth.Select({0, 2});
    EXPECT_TRUE(controller.isGallerySelectModeEnabled);
    EXPECT_TRUE(controller.trashButton->interactable());
    ASSERT_TRUE(booth.app.ui.Click("TrashButton").ok());

    EXPECT_EQ(booth.ThumbnailFiles(), std::vector<std::string>{names[1]});
    EXPECT_EQ(booth.Names(booth.PrivateFolder()), std::vector<std::string>{names[1]});
    EXPECT_EQ(booth.Names(booth.SharedFolder()), names) << "the shared copies stay";
    EXPECT_EQ(booth.SavedSetting(), names[1]);
    EXPECT_EQ(controller.savedPhotoPaths, std::vector<std::string>{names[1]});
    EXPECT_FALSE(controller.trashButton->interactable());
    EXPECT_TRUE(controller.isGallerySelectModeEnabled) << "selection mode stays on";

    controller.photoSelectToggles[0]->SetIsOn(true);
    controller.gallerySelectModeToggle->SetIsOn(false);
    EXPECT_FALSE(controller.isGallerySelectModeEnabled);
    EXPECT_FALSE(controller.photoSelectToggles[0]->isOn());
    EXPECT_FALSE(controller.photoSelectToggles[0]->gameObject().activeSelf());
    EXPECT_FALSE(controller.trashButton->interactable());
}

TEST(PhotoboothGallery, UntickingOneOfTwoSelectedPhotosKeepsTheTrashUsable) {
    Booth booth;
    auto& controller = booth.Open();
    controller.DoStickerMode();
    controller.SaveStickerPhoto();
    booth.clockMs += 1;
    controller.SaveStickerPhoto();
    controller.DoGalleryMode();
    booth.Select({0, 1});
    controller.photoSelectToggles[1]->SetIsOn(false);
    EXPECT_TRUE(controller.trashButton->interactable());
    controller.photoSelectToggles[0]->SetIsOn(false);
    EXPECT_FALSE(controller.trashButton->interactable());
}

TEST(PhotoboothSetting, EntriesThatAreNotTheBoothsOwnNamesAreRefused) {
    testsupport::LogLines log;
    backends::MemorySettingsStore stored;
    stored.SetString("SavedPhotoPaths",
                     "../../outside.png,1798171200001.png,sub/1798171200002.png,/etc/passwd");
    Booth booth({{"Rear", false}}, stored);
    WriteFile(booth.temp / "outside.png", "keep me");
    auto& controller = booth.Open();
    EXPECT_EQ(controller.savedPhotoPaths, std::vector<std::string>{"1798171200001.png"});
    EXPECT_EQ(log.Containing("not a photo name").size(), 3u);
    controller.DoStickerMode();
    controller.SaveStickerPhoto();
    EXPECT_EQ(booth.SavedSetting(), std::string("1798171200001.png,") + kFirst);
    EXPECT_TRUE(std::filesystem::exists(booth.temp / "outside.png"));
}

TEST(PhotoboothScene, LeavingPlaysTheBackSoundAndGoesToTheMainMenu) {
    Booth booth;
    booth.Open();
    ASSERT_TRUE(booth.app.ui.Click("BackButton").ok());
    EXPECT_FALSE(booth.app.Calls("SFX", "SFX_Back").empty());
    EXPECT_TRUE(booth.app.StepUntil([&] { return booth.app.ActiveScene() == "LoadingScene"; }, 2));
}

}  // namespace
