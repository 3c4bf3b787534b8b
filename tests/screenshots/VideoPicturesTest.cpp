#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/SplashSceneController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "tests/screenshots/AppWindow.h"
#include "tests/screenshots/VideoFrames.h"
#include "tests/support/TempFolder.h"
#include "video/IntroVideoController.h"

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
                          const platform::VideoPlayer& player) {
    Shown shown;
    const engine::GameObject* object = app.engine().Find(display);
    EXPECT_NE(object, nullptr) << display;
    if (!object) return shown;
    const SDL_Rect rect = app.ScreenRect(*object);
    shown.drawn = MeansOf(app.Pixels(rect), rect.w, rect.h);
    auto file = app.engine().resources().Open(clip, engine::ResourceKind::Video);
    EXPECT_TRUE(file) << clip;
    if (!file) return shown;
    const std::int64_t frame = player.CurrentFrame();
    EXPECT_GT(frame, 0) << clip << " plays";
    int width = 0, height = 0;
    const auto pixels = DecodeFrameAt(
        std::move(file), static_cast<double>(frame) / player.FrameRate(), width, height);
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
    const Shown shown = WhatTheDisplayShows(app, "videoNoMusicRawImage", controller->videoClip,
                                            *controller->videoPlayer());
    EXPECT_TRUE(SameCells(shown.drawn, shown.file, kCellStep))
        << "drawn " << ::testing::PrintToString(shown.drawn) << "\nfile "
        << ::testing::PrintToString(shown.file);
}

// A scenario's run keeps its videos' time without decoding them; its picture still shows each
// video's frame of that time.
TEST(VideoPictures, ARecordedRunShowsEachVideosFrameOfItsTime) {
    struct Case {
        const char* what;
        std::string scenario;
        std::string display;
    };
    for (const Case& c : {
             Case{"tutorial",
                  R"({"until": "scene", "scene": "IntroVideoScene", "timeout": 5}
{"until": "shown", "object": "videoGO", "timeout": 10}
{"wait": 2})",
                  "videoGO/videoRawImage"},
             Case{"surface warning", kToSurfaceVideo, "videoNoMusicRawImage"},
         }) {
        testsupport::TempFolder data;
        AppWindow app(1280, 720, data.Path());
        ASSERT_EQ(app.Run(c.scenario), "") << c.what;
        app.Draw();
        const engine::GameObject* object = app.engine().Find(c.display);
        ASSERT_NE(object, nullptr) << c.what;
        const auto* image = object->GetComponent<engine::Image>();
        ASSERT_NE(image, nullptr) << c.what;
        const platform::VideoPlayer* player = nullptr;
        std::string clip;
        if (const auto* splash = app.engine().FindObjectOfType<kelvan::SplashSceneController>())
            player = splash->videoPlayer(), clip = splash->videoClip;
        if (const auto* intro = app.engine().FindObjectOfType<kelvan::IntroVideoController>())
            player = intro->videoPlayer(), clip = intro->videoClip;
        ASSERT_NE(player, nullptr) << c.what;
        ASSERT_EQ(player->Texture(), image->texture) << c.what;
        const Shown shown = WhatTheDisplayShows(app, c.display, clip, *player);
        EXPECT_TRUE(SameCells(shown.drawn, shown.file, kCellStep))
            << c.what << "\ndrawn " << ::testing::PrintToString(shown.drawn) << "\nfile "
            << ::testing::PrintToString(shown.file);
    }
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
