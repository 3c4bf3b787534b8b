#include "audio/AudioClip.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace kelvan {

namespace {

struct MissingOutputReported {
    bool reported = false;
};

}  // namespace

platform::AudioOutput* GetAudioOutput(engine::Engine& engine) {
    auto* output = engine.platform().Get<platform::AudioOutput>();
    bool& reported = engine.ClassWide<MissingOutputReported>().reported;
    if (!output && !reported) {
        reported = true;
        engine::Debug::LogWarning(
            "No audio output was provided, so no sound is heard: main must provide a "
            "platform::AudioOutput before sounds are loaded or played.");
    }
    return output;
}

AudioClip LoadAudioClip(engine::Engine& engine, std::string_view resource, std::string_view name) {
    AudioClip clip;
    clip.resource = std::string(resource);
    if (name.empty()) {
        const auto slash = resource.find_last_of('/');
        name = slash == std::string_view::npos ? resource : resource.substr(slash + 1);
    }
    clip.name = std::string(name);
    if (auto* output = GetAudioOutput(engine)) {
        clip.id = output->LoadClip(clip.resource, clip.name);
        if (clip.IsLoaded()) clip.output = output;
    }
    return clip;
}

}  // namespace kelvan
