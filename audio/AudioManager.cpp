#include "audio/AudioManager.h"

#include <algorithm>
#include <array>
#include <limits>

#include "audio/AudioClipTable.h"
#include "audio/AudioResources.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ValueText.h"
#include "localization/LocalizationManager.h"

namespace kelvan {

namespace {

// Whether the one instance has been set up, class-wide: later copies skip it.
struct AudioManagerCreated {
    bool created = false;
};

constexpr float kFadeInRate = 0.2f;  // volume per second, times 1 / fade time

int Index(CHANNEL channel) {
    return static_cast<int>(channel);
}

std::string AsciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// One frame's share of a change spread over fadeTime; without a fade time the whole change
// happens at once, whatever the frame time.
float FadeStep(float perFadeTime, float fadeTime, float deltaTime) {
    if (!(fadeTime > 0.0f)) return std::numeric_limits<float>::infinity();
    return perFadeTime * deltaTime / fadeTime;
}

}  // namespace

void AudioManager::Awake() {
    bool& created = engine().ClassWide<AudioManagerCreated>().created;
    if (created) return;
    engine().DontDestroyOnLoad(gameObject());
    created = true;
    gameObject().SetName("AudioManager");
    for (int c = 0; c < NUM_CHANNELS; ++c) {
        auto& source = gameObject().AddComponent<AudioSource>(
            std::string(ChannelName(static_cast<CHANNEL>(c))));
        audioSources[c] = engine::Weak<AudioSource>(&source, source.lifeToken());
    }
    if (LocalizationManager* localization = LocalizationManager::Instance()) {
        localizationManager =
            engine::Weak<LocalizationManager>(localization, localization->lifeToken());
        voiceOverReload = localization->VoiceOverReloadRequested.Subscribe([this] { LoadVO(); });
    }
    LoadVO();
    for (const AudioClipEntry& entry : AudioClipTable())
        if (!IsVoiceLine(entry.id))
            audioClips[static_cast<int>(entry.id)] =
                LoadAudioClip(engine(), entry.resource, entry.name);
    engine::Debug::Log("Loaded audio");
}

void AudioManager::OnDestroy() {
    if (LocalizationManager* localization = localizationManager.get())
        localization->VoiceOverReloadRequested.Unsubscribe(voiceOverReload);
}

void AudioManager::LoadVO() {
    const LocalizationManager* localization = LocalizationManager::Instance();
    // A code stored as "French" still means the French recordings.
    const std::string language = AsciiLower(localization ? localization->currentLanguage() : "");
    for (int i = 0; i < NUM_VOICE_LINES; ++i) {
        const auto clip = static_cast<AUDIO>(i);
        audioClips[i] = LoadAudioClip(engine(), AudioResource(clip, language), AudioName(clip));
    }
}

AudioSource* AudioManager::Source(CHANNEL channel) const {
    if (!IsValid(channel)) {
        engine::Debug::LogError("AudioManager: no channel " + std::to_string(Index(channel)) +
                                "; the call is ignored.");
        return nullptr;
    }
    AudioSource* source = audioSources[Index(channel)].get();
    if (!source)
        engine::Debug::LogError(
            "AudioManager: this copy has no channels, only the first AudioManager is set up; "
            "reach it through AudioManager::Instance().");
    return source;
}

void AudioManager::Play(CHANNEL channel, AUDIO clip, float fadeTime, float maxVolume) {
    PlayAudio(channel, clip, fadeTime, maxVolume, false);
}

void AudioManager::Loop(CHANNEL channel, AUDIO clip, float fadeTime, float maxVolume) {
    PlayAudio(channel, clip, fadeTime, maxVolume, true);
}

void AudioManager::PlayAudio(CHANNEL channel, AUDIO clip, float fadeTime, float maxVolume,
                             bool loop) {
    AudioSource* source = Source(channel);
    if (!source) return;
    if (!IsValid(clip)) {
        engine::Debug::LogError("AudioManager: no clip " + std::to_string(static_cast<int>(clip)) +
                                "; the call is ignored.");
        return;
    }
    if (!(maxVolume > 0.0f)) maxVolume = maxVolumes[Index(channel)];
    if (source->mute()) return;
    source->SetLoop(loop);
    engine::Debug::Log("CHANNEL = " + std::string(ChannelName(channel)) + ", audio = " +
                       std::string(AudioName(clip)) + ", loop = " + engine::BoolText(loop) +
                       ", fadeTime = " + engine::NumberText(fadeTime));
    source->SetClip(audioClips[static_cast<int>(clip)]);
    StartFade(channel, FadeIn(channel, fadeTime, maxVolume));
}

void AudioManager::Stop(CHANNEL channel, float fadeTime) {
    AudioSource* source = Source(channel);
    if (!source || source->mute()) return;
    engine::Debug::Log("STOP CHANNEL = " + std::string(ChannelName(channel)) +
                       ", fadeTime = " + engine::NumberText(fadeTime));
    StartFade(channel, FadeOut(channel, fadeTime));
}

// A fade still running on the channel is ended first: left alone, a fade-out would stop the
// clip that a later play had just started.
void AudioManager::StartFade(CHANNEL channel, engine::Routine fade) {
    engine::RoutineId& slot = fadeRoutines[Index(channel)];
    if (slot) StopRoutine(slot);
    slot = StartRoutine(std::move(fade));
}

void AudioManager::StopFades() {
    for (engine::RoutineId& slot : fadeRoutines) {
        if (slot) StopRoutine(slot);
        slot = 0;
    }
}

engine::Routine AudioManager::FadeIn(CHANNEL channel, float fadeTime, float maxVolume) {
    // A source cannot go above 1, so a higher target would never be reached.
    const float target = std::min(maxVolume, 1.0f);
    AudioSource* source = audioSources[Index(channel)].get();
    if (!source) co_return;
    source->SetVolume(0.0f);
    source->Play();
    while (source->volume() < target) {
        source->SetVolume(source->volume() +
                          FadeStep(kFadeInRate, fadeTime, engine().time().deltaTime));
        co_await engine::NextFrame{};
        source = audioSources[Index(channel)].get();
        if (!source) co_return;
    }
    source->SetVolume(target);
}

engine::Routine AudioManager::FadeOut(CHANNEL channel, float fadeTime) {
    AudioSource* source = audioSources[Index(channel)].get();
    if (!source) co_return;
    const float startVolume = source->volume();
    while (source->volume() > 0.0f) {
        source->SetVolume(source->volume() -
                          FadeStep(startVolume, fadeTime, engine().time().deltaTime));
        co_await engine::NextFrame{};
        source = audioSources[Index(channel)].get();
        if (!source) co_return;
    }
    source->Stop();
    source->SetVolume(0.0f);
}

bool AudioManager::IsChannelPlaying(CHANNEL channel) const {
    const AudioSource* source = Source(channel);
    return source && source->isPlaying();
}

bool AudioManager::IsClipPlaying(CHANNEL channel, AUDIO clip) const {
    const AudioSource* source = Source(channel);
    if (!source || !IsValid(clip)) return false;
    const AudioClip& wanted = audioClips[static_cast<int>(clip)];
    return source->isPlaying() && wanted.IsLoaded() && source->clip() == wanted;
}

float AudioManager::GetDuration(AUDIO clip) const {
    if (!IsValid(clip)) {
        engine::Debug::LogError("AudioManager: no clip " + std::to_string(static_cast<int>(clip)) +
                                "; its duration is 0.");
        return 0.0f;
    }
    return audioClips[static_cast<int>(clip)].Length();
}

void AudioManager::SetVolume(CHANNEL channel, float volume) {
    AudioSource* source = Source(channel);
    if (!source) return;
    source->SetVolume(volume);
    maxVolumes[Index(channel)] = source->volume();
}

void AudioManager::MuteSFX(bool mute) {
    for (CHANNEL channel : {CHANNEL::SFX, CHANNEL::SFX_LOOP, CHANNEL::VO})
        if (AudioSource* source = Source(channel)) source->SetMute(mute);
}

void AudioManager::MuteVO(bool mute) {
    if (AudioSource* source = Source(CHANNEL::VO)) source->SetMute(mute);
}

void AudioManager::MuteMusic(bool mute) {
    if (AudioSource* source = Source(CHANNEL::MUSIC)) source->SetMute(mute);
}

void AudioManager::StopAllAudio() {
    // A fade left running would restart or stop a channel after everything went quiet.
    StopFades();
    for (AudioSource* source : engine().FindObjectsOfType<AudioSource>(true))
        source->Stop();
}

void AudioManager::StopAllAudioExcept(CHANNEL kept) {
    const AudioSource* keptSource = Source(kept);
    for (int c = 0; c < NUM_CHANNELS; ++c) {
        engine::RoutineId& slot = fadeRoutines[c];
        if (c == Index(kept) || !slot) continue;
        StopRoutine(slot);
        slot = 0;
    }
    for (AudioSource* source : engine().FindObjectsOfType<AudioSource>(true))
        if (source != keptSource) source->Stop();
}

}  // namespace kelvan
