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
    static constexpr std::string_view LOCATION_PERMISSION =
        "android.permission.ACCESS_COARSE_LOCATION";

    // Scene objects, set by the scene builder.
    engine::GameObject* surfacePopup = nullptr;
    engine::GameObject* locationPermissionPopup = nullptr;
    engine::GameObject* linkToSettingsPopup = nullptr;
    engine::GameObject* videoNoMusicRawImage = nullptr;
    engine::Button* understandButton = nullptr;
    // The surface video resource.
    std::string videoClip;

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
    bool IsLocationPermissionGranted() const;
    void HideAllPopups();
    void Show(engine::GameObject* popup, bool shown);

    std::unique_ptr<platform::VideoPlayer> videoPlayer_;
    platform::VideoPlayer::TextureId videoTexture_ = 0;
};

}  // namespace kelvan
