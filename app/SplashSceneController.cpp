#include "app/SplashSceneController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/SceneNames.h"
#include "audio/AudioManager.h"
#include "audio/PlayClip.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ValueText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/Permissions.h"

namespace kelvan {

namespace {

// Frame times summed over seconds fall a hair short of whole seconds.
constexpr float kTimeEpsilon = 1e-3f;
// Longer than any warning video should run: a bad frame count keeps nobody waiting for hours.
constexpr double kMaxVideoSeconds = 60.0;

}  // namespace

std::string_view SplashStateName(SplashState state) {
    switch (state) {
        case SplashState::SS_INIT:
            return "SS_INIT";
        case SplashState::SS_SURFACE_POPUP:
            return "SS_SURFACE_POPUP";
        case SplashState::SS_CHECK_LOCATION_PERMISSION:
            return "SS_CHECK_LOCATION_PERMISSION";
        case SplashState::SS_KELVANE_LOCATION_POPUP:
            return "SS_KELVANE_LOCATION_POPUP";
        case SplashState::SS_NATIVE_LOCATION_POPUP:
            return "SS_NATIVE_LOCATION_POPUP";
        case SplashState::SS_LINK_SETTINGS_POPUP:
            return "SS_LINK_SETTINGS_POPUP";
        case SplashState::SS_EXIT_TO_PAIRING:
            return "SS_EXIT_TO_PAIRING";
    }
    return "SS_UNKNOWN";
}

void SplashSceneController::Awake() {
    if (understandButton) understandButton->SetInteractable(false);
    auto* videos = engine().platform().Get<platform::VideoPlayerFactory>();
    if (!videos) {
        engine::Debug::LogError(
            "SplashSceneController: no video player factory was provided; the surface popup "
            "is shown without its video.");
        return;
    }
    videoPlayer_ = videos->CreatePlayer();
    if (!videoPlayer_) return;
    videoPlayer_->SetClip(videoClip);
    // The theme music plays over the surface video, which has no sound of its own.
    videoPlayer_->SetAudioOutputMode(platform::VideoAudioOutputMode::None);
}

void SplashSceneController::Start() {
    if (AudioManager* audio = AudioManager::Instance())
        audio->Loop(CHANNEL::MUSIC, AUDIO::Kelvane30secLoop_V3ALT, 1.0f);
    GoToSplashState(SplashState::SS_INIT);
}

void SplashSceneController::GoToSplashState(SplashState state) {
    splashState = state;
    splashSubstate = 0;
    splashStateTimer = 0.0f;
}

void SplashSceneController::GoToNextSplashSubstate() {
    ++splashSubstate;
    splashStateTimer = 0.0f;
}

void SplashSceneController::Update(float deltaTime) {
    splashStateTimer += deltaTime;
    switch (splashState) {
        case SplashState::SS_INIT:
            GoToSplashState(SplashState::SS_SURFACE_POPUP);
            break;
        case SplashState::SS_SURFACE_POPUP:
            UpdateSurfacePopup();
            break;
        case SplashState::SS_CHECK_LOCATION_PERMISSION:
            GoToSplashState(IsLocationPermissionGranted() ? SplashState::SS_EXIT_TO_PAIRING
                                                          : SplashState::SS_KELVANE_LOCATION_POPUP);
            break;
        case SplashState::SS_KELVANE_LOCATION_POPUP:
            if (splashSubstate == 0 &&
                splashStateTimer >= SEC_BEFORE_SHOW_LOCATION_PERMISSION_POPUP) {
                HideAllPopups();
                Show(locationPermissionPopup, true);
                GoToNextSplashSubstate();
            }
            break;
        case SplashState::SS_NATIVE_LOCATION_POPUP:
            UpdateNativeLocationPopup();
            break;
        case SplashState::SS_LINK_SETTINGS_POPUP:
            if (splashSubstate == 0) {
                HideAllPopups();
                Show(linkToSettingsPopup, true);
                GoToNextSplashSubstate();
            }
            break;
        case SplashState::SS_EXIT_TO_PAIRING:
            if (splashSubstate == 0) {
                engine().LoadSceneAsync(SceneNames::PairingScene, engine::LoadSceneMode::Additive);
                GoToNextSplashSubstate();
            }
            break;
    }
}

void SplashSceneController::UpdateSurfacePopup() {
    if (surfacePopupShown_) {
        understandSecondsLeft_ = std::max(0.0f, understandSecondsLeft_ - engine().time().deltaTime);
        // A video that cannot play never reaches its last frame; the child is not kept here
        // for longer than the video would have taken.
        if (understandSecondsLeft_ <= kTimeEpsilon) MakeUnderstandButtonUsable();
    }
    switch (splashSubstate) {
        case 0:
            if (splashStateTimer >= SEC_BEFORE_SHOW_SURFACE_POPUP) {
                videoFrameCount = 10;
                StartRoutine("PlayVideo", PlayVideo());
                GoToNextSplashSubstate();
            }
            break;
        case 1:
            if (videoPlayer_ && videoPlayer_->CurrentFrame() >= videoFrameCount - 1) {
                MakeUnderstandButtonUsable();
                GoToNextSplashSubstate();
            }
            break;
        case 2:
            // Playing an ended video starts it over, so it repeats while the popup is up.
            videoPlayer_->SetPlaybackSpeed(1.0f);
            videoPlayer_->Play();
            splashSubstate = 1;
            splashStateTimer = 0.0f;
            break;
        default:
            break;
    }
    ShowUnderstandButtonLook();
}

void SplashSceneController::MakeUnderstandButtonUsable() {
    understandSecondsLeft_ = 0.0f;
    if (understandButton) understandButton->SetInteractable(true);
}

void SplashSceneController::ShowUnderstandButtonLook() {
    if (!understandButton) return;
    const bool waiting = !understandButton->interactable();
    if (auto* image = understandButton->GetComponent<engine::Image>())
        image->color = waiting ? understandButton->disabledColor : understandButton->normalColor;
    if (auto* label = understandButton->gameObject().GetComponentInChildren<engine::Text>())
        label->color.a = waiting ? understandButton->disabledColor.a : 1.0f;
    if (!understandTimeLeft) return;
    const bool counting = waiting && surfacePopupShown_;
    understandTimeLeft->gameObject().SetActive(counting);
    if (counting)
        understandTimeLeft->text = std::to_string(
            std::max(1, static_cast<int>(std::ceil(understandSecondsLeft_ - kTimeEpsilon))));
}

void SplashSceneController::UpdateNativeLocationPopup() {
    switch (splashSubstate) {
        case 0:
            if (splashStateTimer >= SEC_WAIT_FOR_NATIVE_POPUP) GoToNextSplashSubstate();
            break;
        case 1:
            engine::Debug::Log("************* native popup, requesting coarse location");
            if (auto* permissions = engine().platform().Get<platform::Permissions>())
                permissions->Request(LOCATION_PERMISSION);
            GoToNextSplashSubstate();
            engine::Debug::Log("************* waiting to show link settings or native popup");
            break;
        case 2:
            // While the system dialog has the focus its answer is pending: it arrives with
            // the focus, and the focus handler moves on from there.
            if (splashStateTimer < SEC_WAIT_FOR_NATIVE_POPUP || hasAppLostFocus) break;
            engine::Debug::Log(
                "************* should show link settings or return to show our popup");
            engine::Debug::Log("************* should show link settings");
            HideAllPopups();
            Show(linkToSettingsPopup, true);
            GoToNextSplashSubstate();
            break;
        default:
            break;
    }
}

engine::Routine SplashSceneController::PlayVideo() {
    if (!videoPlayer_) {
        Show(surfacePopup, true);
        MakeUnderstandButtonUsable();
        co_return;
    }
    videoPlayer_->Prepare();
    co_await engine::Seconds{0.1f};
    float waited = 0.1f;
    while (!videoPlayer_->IsPrepared() && waited < SEC_MAX_WAIT_FOR_SURFACE_VIDEO) {
        co_await engine::Seconds{0.5f};
        waited += 0.5f;
    }
    if (!videoPlayer_->IsPrepared()) {
        engine::Debug::LogWarning(
            "SplashSceneController: the surface video is not ready; the warning shows without "
            "it and can be acknowledged once the video's length has passed.");
        Show(surfacePopup, true);
        surfacePopupShown_ = true;
        understandSecondsLeft_ = surfaceVideoSeconds;
        ShowUnderstandButtonLook();
        // Should it come after all, it still plays.
        while (!videoPlayer_->IsPrepared())
            co_await engine::Seconds{0.5f};
    }
    StartVideo();
}

void SplashSceneController::StartVideo() {
    videoTexture_ = videoPlayer_->Texture();
    if (videoNoMusicRawImage)
        if (auto* display = videoNoMusicRawImage->GetComponent<engine::Image>())
            display->texture = videoTexture_;
    Show(surfacePopup, true);
    videoPlayer_->Play();
    videoFrameCount = static_cast<std::int64_t>(std::min<std::uint64_t>(
        videoPlayer_->FrameCount(), std::numeric_limits<std::int64_t>::max()));
    const double rate = videoPlayer_->FrameRate();
    const double seconds = rate > 0.0 ? static_cast<double>(videoFrameCount) / rate : 0.0;
    if (videoFrameCount <= 0) {
        // Nothing to play through.
        MakeUnderstandButtonUsable();
    } else if (!understandButton || !understandButton->interactable()) {
        // A waiting button never waits for longer than the video runs from now.
        const float length = std::isfinite(seconds) && seconds > 0.0
                                 ? static_cast<float>(std::min(seconds, kMaxVideoSeconds))
                                 : surfaceVideoSeconds;
        understandSecondsLeft_ =
            surfacePopupShown_ ? std::min(understandSecondsLeft_, length) : length;
    }
    surfacePopupShown_ = true;
    ShowUnderstandButtonLook();
}

void SplashSceneController::OnSurfacePopupUnderstandButtonClicked() {
    StopRoutine("PlayVideo");
    if (videoPlayer_) videoPlayer_->Stop();
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    GoToSplashState(IsLocationPermissionGranted() ? SplashState::SS_EXIT_TO_PAIRING
                                                  : SplashState::SS_KELVANE_LOCATION_POPUP);
    Show(surfacePopup, false);
}

void SplashSceneController::OnLocationPermissionPopupOKButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    Show(locationPermissionPopup, false);
    GoToSplashState(SplashState::SS_NATIVE_LOCATION_POPUP);
}

void SplashSceneController::OnGoToSettingsButtonClicked() {
    Show(linkToSettingsPopup, false);
    engine::Debug::Log("************** GoToSettings");
    auto* permissions = engine().platform().Get<platform::Permissions>();
    if (!permissions) {
        engine::Debug::LogError(
            "SplashSceneController: no permissions service was provided, so the app's settings "
            "page cannot be opened.");
        return;
    }
    engine::Debug::Log(
        "startActivity: action android.settings.APPLICATION_DETAILS_SETTINGS, data package:" +
        permissions->PackageName() +
        ", category android.intent.category.DEFAULT, flags 0x10000000");
    if (!permissions->OpenAppSettings())
        engine::Debug::LogError("SplashSceneController: the app's settings page did not open.");
}

void SplashSceneController::OnApplicationFocus(bool hasFocus) {
    engine::Debug::Log(
        "OnApplicationFocus splashState = " + std::string(SplashStateName(splashState)) +
        ", hasFocus = " + engine::BoolText(hasFocus));
    const float now = engine().time().realtimeSinceStartup;
    if (!hasFocus) {
        hasAppLostFocus = true;
        timeFocusLost = now;
        engine::Debug::Log("******** focus lost at " + engine::NumberText(timeFocusLost));
        return;
    }
    // Focus given without having been taken away measures nothing.
    if (!hasAppLostFocus) return;
    hasAppLostFocus = false;
    const float secFocusLost = now - timeFocusLost;
    engine::Debug::Log("************** secFocusLost = " + engine::NumberText(secFocusLost));
    if (splashState == SplashState::SS_LINK_SETTINGS_POPUP) {
        // The permission may have been granted in the system settings meanwhile.
        GoToSplashState(SplashState::SS_CHECK_LOCATION_PERMISSION);
    } else if (splashState == SplashState::SS_NATIVE_LOCATION_POPUP) {
        // A short absence means the system answered without asking the user, who then has to
        // grant the permission in the settings.
        GoToSplashState(secFocusLost > SEC_MAX_LOST_FOCUS_FOR_MANUAL_RESPONSE
                            ? SplashState::SS_CHECK_LOCATION_PERMISSION
                            : SplashState::SS_LINK_SETTINGS_POPUP);
    }
}

void SplashSceneController::OnApplicationPause(bool paused) {
    engine::Debug::Log(std::string("OnApplicationPause paused = ") + engine::BoolText(paused));
}

bool SplashSceneController::IsLocationPermissionGranted() const {
    const auto* permissions = engine().platform().Get<platform::Permissions>();
    // A platform without runtime permissions lets the app scan.
    return !permissions || permissions->IsGranted(LOCATION_PERMISSION);
}

void SplashSceneController::HideAllPopups() {
    Show(surfacePopup, false);
    Show(locationPermissionPopup, false);
    Show(linkToSettingsPopup, false);
}

void SplashSceneController::Show(engine::GameObject* popup, bool shown) {
    if (popup) popup->SetActive(shown);
}

}  // namespace kelvan
