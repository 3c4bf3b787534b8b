#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/SplashSceneController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "tests/screenshots/AppWindow.h"
#include "tests/screenshots/VideoFrames.h"
#include "tests/support/TempFolder.h"

namespace screenshots {

void PrintTo(const CellMeans& means, std::ostream* out) {
    for (const auto& cell : means.rgb)
        *out << "(" << cell[0] << "," << cell[1] << "," << cell[2] << ")";
}

namespace {

// A drawn cell may differ from the file's by the scaling and the colour conversion.
constexpr int kCellStep = 12;

constexpr const char* kToSurfaceVideo = R"(
{"until": "scene", "scene": "SplashScene", "timeout": 60}
{"until": "shown", "object": "surfacePopup", "timeout": 10}
{"wait": 1}
)";

// The cell means of the file's frame that the video display shows now, and of what was drawn
// over the display's rectangle.
struct Shown {
    CellMeans file;
    CellMeans drawn;
};

Shown WhatTheDisplayShows(AppWindow& app, const std::string& display, const std::string& clip,
                          std::int64_t frame) {
    Shown shown;
    const engine::GameObject* object = app.engine().Find(display);
    EXPECT_NE(object, nullptr) << display;
    if (!object) return shown;
    const SDL_Rect rect = app.ScreenRect(*object);
    shown.drawn = MeansOf(app.Pixels(rect), rect.w, rect.h);
    const auto file = app.engine().resources().Find(clip, engine::ResourceKind::Video);
    EXPECT_TRUE(file) << clip;
    if (!file) return shown;
    int width = 0, height = 0;
    const auto pixels = DecodeFrame(*file, frame, width, height);
    EXPECT_FALSE(pixels.empty()) << clip << " frame " << frame;
    if (!pixels.empty()) shown.file = MeansOf(pixels, width, height);
    return shown;
}

TEST(VideoPictures, TheSurfaceWarningShowsItsPlayingVideo) {
    testsupport::TempFolder data;
    AppWindow app(1280, 720, data.Path(), AppWindow::Media::Played);
    ASSERT_EQ(app.Run(kToSurfaceVideo), "");
    app.Draw();
    const auto* controller = app.engine().FindObjectOfType<kelvan::SplashSceneController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->videoPlayer(), nullptr);
    const std::int64_t frame = controller->videoPlayer()->CurrentFrame();
    ASSERT_GT(frame, 0) << "the video plays";
    const Shown shown =
        WhatTheDisplayShows(app, "videoNoMusicRawImage", controller->videoClip, frame);
    EXPECT_TRUE(SameCells(shown.drawn, shown.file, kCellStep))
        << "drawn " << ::testing::PrintToString(shown.drawn) << "\nfile "
        << ::testing::PrintToString(shown.file);
}

TEST(VideoPictures, TheSurfaceWarningIsDrawnOnlyAsOftenAsItsVideoChanges) {
    testsupport::TempFolder data;
    AppWindow app(1280, 720, data.Path(), AppWindow::Media::Played);
    ASSERT_EQ(app.Run(kToSurfaceVideo), "");
    const auto* controller = app.engine().FindObjectOfType<kelvan::SplashSceneController>();
    ASSERT_NE(controller, nullptr);
    const double rate = controller->videoPlayer()->FrameRate();
    ASSERT_GT(rate, 0.0);
    // Two seconds of the app's frames; the video shows a new picture rate times a second.
    const int frames = static_cast<int>(2.0 / app.engine().FixedStep());
    const int drawn = app.FramesDrawnAtRest(frames);
    EXPECT_NEAR(drawn, 2.0 * rate, 0.1 * 2.0 * rate) << "of " << frames << " frames";
}

}  // namespace
}  // namespace screenshots
