#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "platform/VideoPlayer.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace kelvan {

// The steps of the splash scene, from the surface warning to the hand-over to pairing.
enum class SplashState {
    SS_INIT = 0,
    SS_SURFACE_POPUP = 1,
    SS_CHECK_LOCATION_PERMISSION = 2,
    SS_KELVANE_LOCATION_POPUP = 3,  // the app's own explanation popup
    SS_NATIVE_LOCATION_POPUP = 4,   // the system's permission dialog
    SS_LINK_SETTINGS_POPUP = 5,
    SS_EXIT_TO_PAIRING = 6,
};

std::string_view SplashStateName(SplashState state);

// Runs the splash scene: theme music, the surface warning with its video, the location
// permission, then lays the pairing scene over itself.
class SplashSceneController : public engine::Component {
  public:
    static constexpr float SEC_BEFORE_SHOW_SURFACE_POPUP = 2.0f;
    static constexpr float SEC_BEFORE_SHOW_LOCATION_PERMISSION_POPUP = 0.5f;
    static constexpr float SEC_WAIT_FOR_NATIVE_POPUP = 0.5f;
    static constexpr float SEC_MAX_LOST_FOCUS_FOR_MANUAL_RESPONSE = 0.25f;
    // Waited for the surface video to be ready before the warning shows without it.
    static constexpr float SEC_MAX_WAIT_FOR_SURFACE_VIDEO = 2.0f;
    static constexpr std::string_view LOCATION_PERMISSION =
        "android.permission.ACCESS_COARSE_LOCATION";

    // Scene objects, set by the scene builder.
    engine::GameObject* surfacePopup = nullptr;
    engine::GameObject* locationPermissionPopup = nullptr;
    engine::GameObject* linkToSettingsPopup = nullptr;
    engine::GameObject* videoNoMusicRawImage = nullptr;
    engine::Button* understandButton = nullptr;
    // Shows the whole seconds left while the acknowledge button waits for the video.
    engine::Text* understandTimeLeft = nullptr;
    // The surface video resource.
    std::string videoClip;
    // The surface video's length when its player cannot tell (the video never became ready):
    // the warning can be acknowledged once this much has passed.
    float surfaceVideoSeconds = 3.0f;

    void OnSurfacePopupUnderstandButtonClicked();
    void OnLocationPermissionPopupOKButtonClicked();
    void OnGoToSettingsButtonClicked();

    void GoToSplashState(SplashState state);
    void GoToNextSplashSubstate();

    SplashState splashState = SplashState::SS_INIT;
    int splashSubstate = 0;
    float splashStateTimer = 0.0f;
    std::int64_t videoFrameCount = 10;
    bool hasAppLostFocus = false;
    float timeFocusLost = 0.0f;

    // The surface video's picture, once it plays; what videoNoMusicRawImage shows.
    platform::VideoPlayer::TextureId videoTexture() const { return videoTexture_; }
    platform::VideoPlayer* videoPlayer() const { return videoPlayer_.get(); }
    // Seconds until the acknowledge button is usable even if the video has not played through;
    // 0 once the popup is not waiting.
    float understandSecondsLeft() const { return understandSecondsLeft_; }

  protected:
    void Awake() override;
    void Start() override;
    void Update(float deltaTime) override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

  private:
    void UpdateSurfacePopup();
    void UpdateNativeLocationPopup();
    engine::Routine PlayVideo();
    // Shows the video in the popup and plays it; the button waits for its length.
    void StartVideo();
    void MakeUnderstandButtonUsable();
    // Dimmed, with the seconds left, while the button waits; as usual once it is usable.
    void ShowUnderstandButtonLook();
    bool IsLocationPermissionGranted() const;
    void HideAllPopups();
    void Show(engine::GameObject* popup, bool shown);

    std::unique_ptr<platform::VideoPlayer> videoPlayer_;
    platform::VideoPlayer::TextureId videoTexture_ = 0;
    // Counts down on the frame time from the moment the popup shows or its video starts.
    float understandSecondsLeft_ = 0.0f;
    bool surfacePopupShown_ = false;
};

}  // namespace kelvan
