/*
 * Opens the device's cameras, selects one feed and copies its newest frame into a texture on the
 * photo image. Awake opens the feeds and makes the choice, StartCamera sets the chosen feed
 * playing, and Update fetches frames while it plays. TakePhoto fetches one last frame, stops the
 * feed and passes control to the PhotoboothController, which reads the kept picture when it saves.
 */
#include "photobooth/PhoneCamera.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "photobooth/PhotoboothController.h"
#include "platform/PictureTextures.h"

namespace kelvan {

void PhoneCamera::Awake() {
    if (!photoBoothController) {
        const auto controllers = engine().FindObjectsOfType<PhotoboothController>(true);
        if (controllers.empty()) {
            engine::Debug::LogError("Error: No PhotoboothController found");
        } else {
            if (controllers.size() > 1)
                engine::Debug::LogError("More than one object of type PhotoboothController found.");
            engine::Debug::LogWarning(
                "photoBoothController has not been set. Finding and attaching it.");
            photoBoothController = controllers.front();
        }
    }

    // Turned on first, so that the early returns below leave it showing; it goes off once a feed
    // has been selected.
    if (noCameraNotice) noCameraNotice->SetActive(true);
    auto* cameras = engine().platform().Get<platform::Cameras>();
    const auto devices = cameras ? cameras->Devices() : std::vector<platform::CameraDevice>{};
    if (devices.empty()) {
        engine::Debug::Log("No camera detected");
        camAvailable = false;
        return;
    }
    const auto& screen = engine().screen();
    // When several cameras face the same way, the last one that opens is kept and replaces the
    // earlier feed.
    for (const platform::CameraDevice& device : devices) {
        auto feed = cameras->Open(device.name, screen.width, screen.height);
        if (!feed) {
            engine::Debug::LogWarning("The camera " + device.name + " could not be opened.");
            continue;
        }
        (device.isFrontFacing ? frontCam : backCam) = std::move(feed);
    }
    if (backCam) {
        Select(backCam.get(), false);
    } else if (frontCam) {
        Select(frontCam.get(), true);
    } else {
        engine::Debug::Log("No back or front camera detected");
        return;
    }
    camAvailable = true;
    if (noCameraNotice) noCameraNotice->SetActive(false);
}

void PhoneCamera::OnDestroy() {
    if (backCam) backCam->Stop();
    if (frontCam) frontCam->Stop();
    if (texture_ != 0)
        if (auto* textures = engine().platform().Get<platform::PictureTextures>())
            textures->Release(texture_);
    texture_ = 0;
}

void PhoneCamera::Update(float) {
    if (selectedCam && selectedCam->IsPlaying()) ShowLatestFrame();
}

void PhoneCamera::ShowLatestFrame() {
    if (!selectedCam) return;
    const long long frame = selectedCam->FrameNumber();
    // A negative number means there is no frame to show yet. The feed is compared too, because
    // after a swap the other camera may be at the same frame number.
    if (frame < 0 || (selectedCam == shownFeed_ && frame == shownFrame_)) return;
    shown_ = selectedCam->LatestFrame();
    shownFrame_ = frame;
    shownFeed_ = selectedCam;
    if (!shown_ || !photoImageMaterial) return;
    auto* textures = engine().platform().Get<platform::PictureTextures>();
    if (!textures) return;
    if (texture_ == 0 || !textures->Update(texture_, *shown_)) texture_ = textures->Create(*shown_);
    photoImageMaterial->texture = texture_;
    // The plate's own colour would tint the picture.
    photoImageMaterial->color = engine::Color::White();
}

void PhoneCamera::StartCamera() {
    if (!selectedCam) return;
    selectedCam->Play();
    ShowLatestFrame();
}

void PhoneCamera::StopCamera() {
    if (selectedCam) selectedCam->Stop();
}

void PhoneCamera::TakePhoto() {
    // The frame on screen now is the photo.
    ShowLatestFrame();
    // Stopped before the mode changes, so Update brings no newer frame and shown_ keeps the photo.
    StopCamera();
    if (photoBoothController) photoBoothController->DoStickerMode();
}

// Changes the choice and its flag together but starts nothing. The pointer is borrowed from
// backCam or frontCam, which own the feeds.
void PhoneCamera::Select(platform::CameraFeed* feed, bool front) {
    if (!feed) return;
    selectedCam = feed;
    isFrontCameraSelected = front;
}

void PhoneCamera::SelectRearCamera() {
    if (!backCam) return;
    Select(backCam.get(), false);
    StartCamera();
}

void PhoneCamera::SelectFrontCamera() {
    if (!frontCam) return;
    Select(frontCam.get(), true);
    StartCamera();
}

// With only one camera the call for the other side returns before Select, so the feed and the flag
// stay as they are.
void PhoneCamera::SwapCameraFrontBack() {
    if (isFrontCameraSelected)
        SelectRearCamera();
    else
        SelectFrontCamera();
}

}  // namespace kelvan
