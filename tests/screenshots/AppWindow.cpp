#include "tests/screenshots/AppWindow.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <variant>

#include "backends/sdl/Screenshot.h"
#include "backends/sdl/SdlPictureTextures.h"
#include "engine/GameObject.h"
#include "main/AppOptions.h"
#include "main/wiring/RecordedVideoStills.h"
#include "scenario/Scenario.h"

namespace screenshots {

namespace {

std::unique_ptr<backends::SdlWindow> OpenWindow(int width, int height) {
    // No display and no sound card here: SDL must not go looking for either.
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    backends::SdlWindow::Options options;
    options.width = width;
    options.height = height;
    options.software = true;
    options.vsync = false;
    return std::make_unique<backends::SdlWindow>(options);
}

kelvan::AppOptions OptionsFor(const backends::SdlWindow& window,
                              const std::filesystem::path& dataDir,
                              kelvan::AppOptions::CoreScreens coreScreens,
                              const std::string& startScene, const std::string& language) {
    kelvan::AppOptions options;
    options.showCoreScreens = coreScreens;
    options.startScene = startScene;
    options.language = language;
    options.dataDir = dataDir.string();
    window.SizeInPixels(options.screenWidth, options.screenHeight);
    options.windowWidth = options.screenWidth;
    options.windowHeight = options.screenHeight;
    return options;
}

}  // namespace

AppWindow::AppWindow(int width, int height, const std::filesystem::path& dataDir, Media media,
                     kelvan::AppOptions::CoreScreens coreScreens, const std::string& startScene,
                     const std::string& language)
    : width_(width),
      height_(height),
      window_(OpenWindow(width, height)),
      renderer_(window_->renderer()),
      session_(std::make_unique<kelvan::AppSession>(
          OptionsFor(*window_, dataDir, coreScreens, startScene, language), trace_, media)) {
    window_->SizeInPixels(width_, height_);
    // A step that presses a link, or asks for every frame drawn, draws as the window would.
    session_->SetLayOut([this] { Draw(); });
    if (const auto* videos = session_->playedVideos())
        videoTextures_ = std::make_unique<backends::SdlVideoTextures>(window_->renderer(), *videos);
    else
        stills_ = kelvan::RecordedVideoStills(*session_, window_->renderer());
    // The run-time pictures (camera frames, photos) first, then the videos'.
    renderer_.SetExternalTextures(
        [this](std::uint64_t id) -> SDL_Texture* {
            if (auto* pictures = session_->pictures(); pictures && pictures->Owns(id))
                return pictures->Texture(window_->renderer(), id);
            if (videoTextures_) return videoTextures_->Texture(id);
            return stills_ ? stills_->Texture(id) : nullptr;
        },
        [this](std::uint64_t id) -> std::int64_t {
            if (auto* pictures = session_->pictures(); pictures && pictures->Owns(id))
                return pictures->Version(id);
            if (videoTextures_) return videoTextures_->Version(id);
            return stills_ ? stills_->Version(id) : -1;
        });
}

// The video textures go first, then the session, then the window and renderer it was drawn
// into.
AppWindow::~AppWindow() = default;

std::string AppWindow::Run(std::string_view jsonl) {
    auto parsed = kelvan::scenario::ParseScenario(jsonl);
    if (const auto* bad = std::get_if<kelvan::scenario::ParseError>(&parsed))
        return "scenario line " + std::to_string(bad->line) + ": " + bad->message;
    if (session_->Run(std::get<std::vector<kelvan::scenario::Step>>(parsed)) != 0)
        return "a step failed; trace:\n" + trace_.str();
    return {};
}

void AppWindow::Draw() {
    window_->SyncScreen(engine());
    renderer_.Draw(engine());
}

int AppWindow::FramesDrawnAtRest(int frames) {
    window_->SyncScreen(engine());
    renderer_.SetSkipUnchangedFrames(true);
    renderer_.Draw(engine());
    const int before = renderer_.framesDrawn();
    engine().render = [this](engine::Engine& e) { renderer_.Draw(e); };
    engine().StepFrames(frames);
    engine().render = nullptr;
    renderer_.SetSkipUnchangedFrames(false);
    return renderer_.framesDrawn() - before;
}

std::vector<Uint32> AppWindow::Pixels(const SDL_Rect& area) const {
    std::vector<Uint32> pixels(static_cast<std::size_t>(std::max(0, area.w)) *
                               static_cast<std::size_t>(std::max(0, area.h)));
    if (pixels.empty()) return pixels;
    SDL_RenderReadPixels(window_->renderer(), &area, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                         area.w * static_cast<int>(sizeof(Uint32)));
    for (Uint32& p : pixels)
        p &= 0xFFFFFFu;
    return pixels;
}

bool AppWindow::Save(const std::filesystem::path& file) const {
    return backends::SaveScreenshot(window_->renderer(), file.string());
}

SDL_Rect AppWindow::ScreenRect(const engine::GameObject& object) const {
    const engine::Vector2 size = object.RectSize();
    const engine::Vector2 pivot = object.rectTransform().pivot;
    const engine::Affine2D toScreen = object.LocalToScreen();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const engine::Vector2 corner : {engine::Vector2{0, 0}, engine::Vector2{1, 0},
                                         engine::Vector2{0, 1}, engine::Vector2{1, 1}}) {
        const engine::Vector2 p =
            toScreen.Apply({(corner.x - pivot.x) * size.x, (corner.y - pivot.y) * size.y});
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // The engine's screen has its origin at the lower left, SDL's at the upper left.
    const int left = static_cast<int>(std::lround(x0));
    const int top = static_cast<int>(std::lround(static_cast<float>(height_) - y1));
    return {left, top, static_cast<int>(std::lround(x1)) - left,
            static_cast<int>(std::lround(static_cast<float>(height_) - y0)) - top};
}

}  // namespace screenshots
