#pragma once

namespace engine {
class Engine;
}

namespace kelvan {

// The screen shape the widescreen components go by: the aspect ratio the app measured at
// launch, handed over once per engine; until then the engine screen's own ratio.
class WidescreenLayout {
  public:
    // Screens wider than this (width / height) get the widescreen layout.
    static constexpr float WIDESCREEN = 1.7f;

    static void SetAspectRatio(engine::Engine& engine, float aspectRatio);
    static float AspectRatio(engine::Engine& engine);
    static bool IsWidescreen(engine::Engine& engine) { return AspectRatio(engine) > WIDESCREEN; }
};

}  // namespace kelvan
