#pragma once

namespace engine {
class Engine;
}

namespace Corvax::Core {

// Makes the core library's canvases loadable by name in the engine: "Canvas_AgeVerification",
// "Canvas_Privacy" and "Canvas_ConsumerCare", laid out in the app's look, their texts in the
// current language.
void RegisterCoreCanvases(engine::Engine& engine);

}  // namespace Corvax::Core
