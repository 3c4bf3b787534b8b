#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "backends/sdl/SdlRenderer.h"
#include "backends/sdl/SdlVideoTextures.h"
#include "backends/sdl/SdlWindow.h"
#include "backends/sdl/StillVideoTextures.h"
#include "main/AppOptions.h"
#include "main/wiring/AppSession.h"
#include "tests/support/CoreSingletonsReset.h"
#include "tests/support/TempFolder.h"

namespace engine {
class GameObject;
}

namespace screenshots {

// The whole app in a window of a given size on SDL's dummy driver with the software renderer,
// with its own data folder; driven by scenario text and drawn on demand. Its videos show: with
// played media decoded as in the app's window, else their files' frames at their players' times.
class AppWindow {
  public:
    using Media = kelvan::AppSession::Media;

    // startScene: the scene to open with instead of the starting scene (--start-scene).
    AppWindow(int width, int height, const std::filesystem::path& dataDir,
              Media media = Media::Recorded,
              kelvan::AppOptions::CoreScreens coreScreens = kelvan::AppOptions::CoreScreens::None,
              const std::string& startScene = {}, const std::string& language = "English");
    ~AppWindow();
    AppWindow(const AppWindow&) = delete;
    AppWindow& operator=(const AppWindow&) = delete;

    // Runs JSON Lines scenario steps; an empty text when every step passed, else why not.
    std::string Run(std::string_view jsonl);
    void Draw();
    // The session's trace so far.
    std::string trace() const { return trace_.str(); }
    // Steps the app this many frames drawing as its window does at rest, frames like the last
    // drawn one skipped; how many were drawn.
    int FramesDrawnAtRest(int frames);
    // A screen rectangle of the last drawing (top-left origin), as 0xRRGGBB values.
    std::vector<Uint32> Pixels(const SDL_Rect& area) const;
    // Writes the last drawing as PNG; false when it cannot.
    bool Save(const std::filesystem::path& file) const;
    // The object's rectangle on screen, top-left origin, in pixels.
    SDL_Rect ScreenRect(const engine::GameObject& object) const;

    int width() const { return width_; }
    int height() const { return height_; }
    engine::Engine& engine() { return session_->engine(); }
    const backends::SdlRenderer& renderer() const { return renderer_; }

  private:
    // Each window is a fresh run of the app: the core library's process-wide objects too.
    testsupport::CoreSingletonsReset coreReset_;
    int width_;
    int height_;
    std::ostringstream trace_;
    std::unique_ptr<backends::SdlWindow> window_;
    backends::SdlRenderer renderer_;
    std::unique_ptr<kelvan::AppSession> session_;
    std::unique_ptr<backends::SdlVideoTextures> videoTextures_;
    std::unique_ptr<backends::StillVideoTextures> stills_;
};

}  // namespace screenshots
