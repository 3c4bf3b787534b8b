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
    float length = 0.0f;  // seconds

    bool IsLoaded() const { return id != 0; }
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
