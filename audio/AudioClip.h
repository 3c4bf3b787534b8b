#pragma once

#include <string>
#include <string_view>

#include "platform/AudioOutput.h"

namespace engine {
class Engine;
}

namespace kelvan {

// A sound loaded from the app's resources: what a sound source plays.
struct AudioClip {
    std::string name;
    std::string resource;
    platform::AudioOutput::ClipId id = 0;
    platform::AudioOutput* output = nullptr;  // the output that loaded it

    bool IsLoaded() const { return id != 0; }
    // Seconds; asked of the output when needed, since outputs may still be decoding the clip.
    float Length() const {
        return output && IsLoaded() ? static_cast<float>(output->ClipLength(id)) : 0.0f;
    }
    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

// The engine's audio output; nullptr, with one warning per engine, when main wired none.
platform::AudioOutput* GetAudioOutput(engine::Engine& engine);

// Loads a clip through the engine's audio output; an empty name means the resource's last
// path element. Without an output, or when the resource fails to load, the clip is not
// loaded, and plays nothing.
AudioClip LoadAudioClip(engine::Engine& engine, std::string_view resource,
                        std::string_view name = {});

}  // namespace kelvan
