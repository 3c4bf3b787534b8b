#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "audio/AudioClip.h"
#include "engine/Component.h"
#include "engine/Weak.h"
#include "platform/VideoPlayer.h"

namespace engine {
class AsyncOperation;
class GameObject;
}  // namespace engine

namespace kelvan {

class AudioSource;

// Plays the tutorial video with its voice track in the app's language while the next scene
// loads behind it; the video can be skipped once it has been watched to the end.
class IntroVideoController : public engine::Component {
  public:
    // Scene objects, set by the scene builder.
    engine::GameObject* videoRawImage = nullptr;
    engine::GameObject* videoPlayerObject = nullptr;  // where the voice track's source goes
    engine::GameObject* skipButtonGO = nullptr;
    engine::GameObject* videoGO = nullptr;
    engine::GameObject* loadingScreenBackground = nullptr;
    // The tutorial video resource.
    std::string videoClip;

    std::int64_t videoFrameCount = 10;

    void OnSkipButtonClicked();
    AudioClip GetLocalizedAudio();

    platform::VideoPlayer* videoPlayer() const { return videoPlayer_.get(); }
    // The video's picture, once it plays; what videoRawImage shows.
    platform::VideoPlayer::TextureId videoTexture() const { return videoTexture_; }

  protected:
    void Awake() override;
    void Start() override;
    void Update(float deltaTime) override;

  private:
    engine::Routine PlayVideo();
    engine::Routine ActivateAfterSkip();
    void AllowNextScene();

    std::shared_ptr<engine::AsyncOperation> async;
    std::unique_ptr<platform::VideoPlayer> videoPlayer_;
    platform::VideoPlayer::TextureId videoTexture_ = 0;
    AudioSource* clickSource_ = nullptr;
    engine::Weak<AudioSource> voiceTrack_;
    bool finished_ = false;
};

}  // namespace kelvan
