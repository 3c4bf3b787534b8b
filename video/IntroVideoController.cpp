#include "video/IntroVideoController.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "app/AppData.h"
#include "app/GameManager.h"
#include "app/SceneNames.h"
#include "audio/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"

namespace kelvan {

namespace {

struct VoiceTrack {
    std::string_view language;
    std::string_view resource;
};

constexpr std::string_view kEnglishVoiceTrack = "Audio/TutorialVideo/Grand_B-X_HOW_TO_eng";
constexpr VoiceTrack kVoiceTracks[] = {
    {"french", "Audio/TutorialVideo/Grand_B-X_HOW_TO_fre"},
    {"german", "Audio/TutorialVideo/Grand_B-X_HOW_TO_ger"},
    {"italian", "Audio/TutorialVideo/Grand_B-X_HOW_TO_ita_synced"},
    {"portuguese", "Audio/TutorialVideo/Grand_B-X_HOW_TO_pre"},
    {"spanish", "Audio/TutorialVideo/Grand_B-X_HOW_TO_spe"},
};

std::string AsciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool ReadsTrue(platform::SettingsStore& store, std::string_view key) {
    return store.HasKey(key) && store.GetInt(key, 0) == 1;
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void IntroVideoController::Awake() {
    // Taken before the voice track's source is added, which may share this object.
    clickSource_ = GetComponent<AudioSource>();
    auto* videos = engine().platform().Get<platform::VideoPlayerFactory>();
    if (!videos) {
        engine::Debug::LogError(
            "IntroVideoController: no video player factory was provided; the tutorial video "
            "is left out.");
        return;
    }
    videoPlayer_ = videos->CreatePlayer();
    if (videoPlayer_) videoPlayer_->SetClip(videoClip);
}

void IntroVideoController::Start() {
    SetShown(loadingScreenBackground, true);
    SetShown(videoGO, false);
    videoFrameCount = 10;
    StartRoutine("PlayVideo", PlayVideo());

    // The way on is decided now, from the flag as it was before this viewing.
    const bool watchedBefore = ReadsTrue(engine().settings(), AppData::HasWatchedVideoBefore);
    SetShown(skipButtonGO, watchedBefore);
    async = engine().LoadSceneAsync(watchedBefore ? SceneNames::MainMenuScene
                                                  : SceneNames::SplashScene);
    if (async) async->allowSceneActivation = false;
    // Without a player there is nothing to watch, so nobody is held here.
    if (!videoPlayer_) AllowNextScene();
}

engine::Routine IntroVideoController::PlayVideo() {
    if (!videoPlayer_) co_return;
    engine::GameObject& holder = videoPlayerObject ? *videoPlayerObject : gameObject();
    auto& source = holder.AddComponent<AudioSource>();
    source.SetClip(GetLocalizedAudio());
    source.SetVolume(1.0f);
    voiceTrack_ = engine::Weak<AudioSource>(&source, source.lifeToken());
    videoPlayer_->SetAudioOutputMode(platform::VideoAudioOutputMode::AudioSource);
    videoPlayer_->SetControlledAudioTrackCount(1);
    videoPlayer_->EnableAudioTrack(0, true);
    videoPlayer_->SetTargetAudioSource(0, source.sourceId());
    videoPlayer_->Prepare();

    co_await engine::Seconds{0.1f};
    while (!videoPlayer_->IsPrepared())
        co_await engine::Seconds{5.0f};

    SetShown(loadingScreenBackground, false);
    videoTexture_ = videoPlayer_->Texture();
    if (videoRawImage)
        if (auto* display = videoRawImage->GetComponent<engine::Image>())
            display->texture = videoTexture_;
    SetShown(videoGO, true);
    videoPlayer_->Play();
    if (AudioSource* voice = voiceTrack_.get()) voice->Play();
    videoFrameCount = static_cast<std::int64_t>(std::min<std::uint64_t>(
        videoPlayer_->FrameCount(), std::numeric_limits<std::int64_t>::max()));
}

void IntroVideoController::Update(float /*deltaTime*/) {
    if (finished_ || !videoPlayer_) return;
    if (videoPlayer_->CurrentFrame() < videoFrameCount - 1) return;
    finished_ = true;
    auto& store = engine().settings();
    store.SetInt(AppData::HasWatchedVideoBefore, 1);
    store.Save();
    AllowNextScene();
}

void IntroVideoController::OnSkipButtonClicked() {
    if (videoPlayer_) videoPlayer_->Stop();
    if (!ReadsTrue(engine().settings(), AppData::MuteSFX) && clickSource_) clickSource_->Play();
    StartRoutine("ActivateAfterSkip", ActivateAfterSkip());
}

engine::Routine IntroVideoController::ActivateAfterSkip() {
    co_await engine::Seconds{0.25f};
    AllowNextScene();
}

void IntroVideoController::AllowNextScene() {
    if (async) async->allowSceneActivation = true;
}

AudioClip IntroVideoController::GetLocalizedAudio() {
    AudioClip clip = LoadAudioClip(engine(), kEnglishVoiceTrack);
    GameManager* game = GameManager::Instance();
    const std::string language = AsciiLower(game ? game->GetAppLanguage() : std::string());
    for (const VoiceTrack& track : kVoiceTracks)
        if (track.language == language) return LoadAudioClip(engine(), track.resource);
    return clip;
}

}  // namespace kelvan
