#pragma once

#include <array>

#include "audio/AudioClip.h"
#include "audio/AudioIds.h"
#include "audio/AudioSource.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "engine/SceneSingleton.h"
#include "engine/Weak.h"

namespace kelvan {

class LocalizationManager;

// Plays every sound of the app on the phone (music, interface effects, the robot's voice lines)
// on five channels, with fades and the sound switches. One instance, named "AudioManager",
// that survives scene changes.
class AudioManager : public engine::SceneSingleton<AudioManager> {
  public:
    using CHANNEL = kelvan::CHANNEL;
    using AUDIO = kelvan::AUDIO;

    // A maxVolume of 0 or less means the channel's default volume; fadeTime is in seconds
    // (0: none). A muted channel ignores Play, Loop and Stop.
    void Play(CHANNEL channel, AUDIO clip, float fadeTime = 0.0f, float maxVolume = 0.0f);
    void Loop(CHANNEL channel, AUDIO clip, float fadeTime = 0.0f, float maxVolume = 0.0f);
    // Fades the channel out over fadeTime, then stops it.
    void Stop(CHANNEL channel, float fadeTime = 0.0f);

    bool IsChannelPlaying(CHANNEL channel) const;
    bool IsClipPlaying(CHANNEL channel, AUDIO clip) const;
    // Seconds; 0 for a clip that did not load.
    float GetDuration(AUDIO clip) const;
    // Sets the channel's volume and its default volume.
    void SetVolume(CHANNEL channel, float volume);

    // Sound effects: SFX, SFX_LOOP and VO.
    void MuteSFX(bool mute);
    void MuteVO(bool mute);
    // MUSIC only; MUSIC_LAUNCH stays audible.
    void MuteMusic(bool mute);

    // (Re)loads the voice lines in the current interface language.
    void LoadVO();
    // Stops every sound source of the app, not only the five channels.
    void StopAllAudio();
    // The same but for one channel, which plays on with its fade, if any: a game leaving for
    // the games menu keeps that menu's music going.
    void StopAllAudioExcept(CHANNEL kept);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void PlayAudio(CHANNEL channel, AUDIO clip, float fadeTime, float maxVolume, bool loop);
    // The channel's source; nullptr (logged) for a bad channel or for a copy that was not set up.
    AudioSource* Source(CHANNEL channel) const;
    void StartFade(CHANNEL channel, engine::Routine fade);
    void StopFades();
    engine::Routine FadeIn(CHANNEL channel, float fadeTime, float maxVolume);
    engine::Routine FadeOut(CHANNEL channel, float fadeTime);

    std::array<engine::Weak<AudioSource>, NUM_CHANNELS> audioSources;
    std::array<engine::RoutineId, NUM_CHANNELS> fadeRoutines{};
    std::array<float, NUM_CHANNELS> maxVolumes{0.4f, 1.0f, 1.0f, 0.5f, 1.0f};
    std::array<AudioClip, NUM_AUDIO> audioClips;
    // The voice lines follow every language load of the localization manager.
    engine::Weak<LocalizationManager> localizationManager;
    engine::SubscriptionId voiceOverReload = 0;
};

}  // namespace kelvan
