#pragma once

namespace engine {
class Engine;
}

namespace kelvan {

// Builds "SettingsScene": the main window with the sound, music and language controls, the
// help with its tabs, the privacy policy, the user agreement and the maker-site window.
void BuildSettingsScene(engine::Engine& engine);

}  // namespace kelvan
