#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "photobooth/PhotoboothMode.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Toggle;
}  // namespace engine

namespace kelvan {

class PhoneCamera;

// Runs the photo booth's camera, sticker and gallery modes and keeps the saved photos: PNG
// files in the app's private folder, copied to the shared pictures folder, their names listed
// in the "SavedPhotoPaths" setting.
class PhotoboothController : public engine::Component {
  public:
    static constexpr std::string_view SAVED_PHOTO_PATHS_FIELD = "SavedPhotoPaths";
    static constexpr std::string_view PHOTO_PATH_DIVIDER = ",";

    PhotoboothMode initialMode = PhotoboothMode::CameraMode;
    PhotoboothMode currentMode = PhotoboothMode::Unknown;
    std::vector<std::string> savedPhotoPaths;

    // Scene objects, set by the scene builder.
    engine::GameObject* photoImage = nullptr;
    engine::GameObject* cameraModePanel = nullptr;
    engine::GameObject* stickerModePanel = nullptr;
    engine::GameObject* galleryPanel = nullptr;
    // Makes one gallery thumbnail under the parent: an image with exactly one toggle among
    // its children.
    std::function<engine::GameObject&(engine::GameObject& parent)> GalleryThumbnailTemplate;
    std::vector<engine::Image*> galleryThumbnails;
    std::vector<engine::Toggle*> photoSelectToggles;
    engine::Button* trashButton = nullptr;
    engine::Toggle* gallerySelectModeToggle = nullptr;
    bool isGallerySelectModeEnabled = false;
    bool startingGallerySelectMode = false;
    bool endingGallerySelectMode = false;
    engine::Image* tempLoadedPhotoView = nullptr;

    // Unix time in milliseconds, with its fraction; tests set their own.
    std::function<double()> clock;

    void OnBackButtonClicked();
    void OnRearCameraButtonClicked();
    void OnFrontCameraButtonClicked();
    void DoCameraMode();
    void DoStickerMode();
    void DoGalleryMode();
    void SaveStickerPhoto();
    void SaveStickerPhotoAndGoToGallery();
    void OnTrashButtonPressed();
    void OnGalleryModeToggleValueChanged(bool value);
    void loadPhotoTest();

  protected:
    void Awake() override;
    void Start() override;

  private:
    void EnterMode(PhotoboothMode mode);
    void EndMode();
    void EndCameraMode();
    void EndStickerMode();
    void EndGalleryMode();
    void StartGallerySelectMode();
    void StopGallerySelectMode();
    void OnPhotoToggleChanged(bool value);
    void MakeThumbnail(const std::filesystem::path& file);
    void LayOutThumbnails();
    void StoreSavedPhotoPaths();
    void LeaveTo(std::string_view scene);
    PhoneCamera* Camera() const;
    std::filesystem::path PrivateFolder() const;
    std::filesystem::path SharedFolder() const;
};

}  // namespace kelvan
