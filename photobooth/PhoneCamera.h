#pragma once

#include <memory>
#include <optional>

#include "engine/Component.h"
#include "platform/Cameras.h"
#include "platform/Picture.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace kelvan {

class PhotoboothController;

// Picks the device's rear camera (or its front one), shows its picture in the photo image,
// and freezes the last frame when a photo is taken.
class PhoneCamera : public engine::Component {
  public:
    bool camAvailable = false;
    std::unique_ptr<platform::CameraFeed> backCam;
    std::unique_ptr<platform::CameraFeed> frontCam;
    platform::CameraFeed* selectedCam = nullptr;
    // Where the feed is shown.
    engine::Image* photoImageMaterial = nullptr;
    // Shown only while there is no camera.
    engine::GameObject* noCameraNotice = nullptr;
    bool isFrontCameraSelected = false;
    // Found in the scene when not set.
    PhotoboothController* photoBoothController = nullptr;

    void StartCamera();
    void StopCamera();
    void TakePhoto();
    void SwapCameraFrontBack();
    void SelectFrontCamera();
    void SelectRearCamera();

    // The picture shown now: the live frame, or the frozen one after a photo was taken.
    const std::optional<platform::Picture>& ShownPicture() const { return shown_; }

  protected:
    void Awake() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

  private:
    void Select(platform::CameraFeed* feed, bool front);
    void ShowLatestFrame();

    std::optional<platform::Picture> shown_;
    long long shownFrame_ = -1;
    platform::CameraFeed* shownFeed_ = nullptr;
    std::uint64_t texture_ = 0;
};

}  // namespace kelvan
