/*
 * Checks the video catalogue from end to end: a canned server hands out a two-item playlist and
 * two flat-coloured thumbnails, and the app, pointed at that server by saved settings, opens on
 * the catalogue scene. Frames are stepped until both textures arrive, then one drawing is judged
 * by its pixels and by the renderer's record of drawn texts. Answers and settings must be in place
 * before the window opens.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "backends/common/LibpngCodec.h"
#include "backends/desktop/DefaultDataFolder.h"
#include "backends/desktop/FileSettingsStore.h"
#include "catalogue/VideoCatalogueController.h"
#include "catalogue/YoutubeManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/catalogue/CannedVideoServer.h"
#include "tests/screenshots/AppWindow.h"
#include "tests/support/TempFolder.h"

namespace {

using screenshots::AppWindow;

// A thumbnail of one flat colour, so its place on screen shows which picture it is.
std::string FlatPng(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    platform::Picture picture;
    picture.width = 32;
    picture.height = 18;
    // Four bytes a pixel: 32 x 18 pixels make 2304 bytes, which must agree with the width and
    // height set above.
    for (int i = 0; i < 32 * 18; ++i)
        picture.rgba.insert(picture.rgba.end(), {r, g, b, 255});
    const auto png = backends::LibpngCodec().Encode(picture);
    return std::string(png->begin(), png->end());
}

TEST(CatalogueScreen, ListsThePlaylistAsCardsWithTheirThumbnailsAndTitles) {
    cataloguetest::CannedVideoServer server;
    const std::string base = server.Base();
    // The server's own base goes into the thumbnail addresses, so the pictures are fetched from it
    // too. The second title carries markup, to show below that it is kept.
    server.Answer("/youtube/v3/playlistItems", R"({"items": [
      {"snippet": {"title": "Oil the squeaky wheel", "resourceId": {"videoId": "v1"},
                   "thumbnails": {"default": {"url": ")" +
                                                   base + R"(/t/1.png"}}}},
      {"snippet": {"title": "<b>Guard</b> mode", "resourceId": {"videoId": "v2"},
                   "thumbnails": {"default": {"url": ")" +
                                                   base + R"(/t/2.png"}}}}]})");
    server.Answer("/t/1.png", FlatPng(255, 210, 63), 200, "image/png");
    server.Answer("/t/2.png", FlatPng(124, 242, 90), 200, "image/png");

    testsupport::TempFolder data;
    {
        // The inner block ends the store's life, with its values saved, before the window opens on
        // the same folder.
        backends::FileSettingsStore settings(backends::SettingsFileIn(data.Path()));
        settings.SetString(kelvan::YoutubeManager::API_BASE_SETTING, base);
        settings.SetString(kelvan::YoutubeManager::API_KEY_SETTING, "test-key");
        settings.SetString(kelvan::YoutubeManager::PLAYLIST_SETTING, "PL1");
        ASSERT_TRUE(settings.Save());
    }
    AppWindow app(1280, 720, data.Path(), AppWindow::Media::Recorded,
                  kelvan::AppOptions::CoreScreens::None, "VideoCatalogueScene");
    kelvan::VideoCatalogueController* controller = nullptr;
    // The answers come from the server's thread: frames run with a moment between them.
    for (int i = 0; i < 5000; ++i) {
        app.engine().StepFrames(1);
        // Looked up again after every step, since it may not exist yet. The size check comes
        // before the indexing, so neither card is touched until there are two.
        controller = app.engine().FindObjectOfType<kelvan::VideoCatalogueController>();
        if (controller && controller->cardThumbnails().size() == 2 &&
            controller->cardThumbnails()[0]->texture && controller->cardThumbnails()[1]->texture)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The loop can also end by running out of turns, so these two stop the test before a null
    // controller or a card that is not there is used.
    ASSERT_TRUE(controller);
    ASSERT_EQ(controller->cardThumbnails().size(), 2u);
    app.Draw();
    const char* dir = std::getenv("KELVAN_SCREENSHOT_DIR");
    EXPECT_TRUE(app.Save(std::filesystem::path(dir && *dir ? dir : data.Path().c_str()) /
                         "CatalogueListing_1280x720.png"));

    // The colours given to FlatPng, in playlist order: 255, 210, 63 is 0xFFD23F. Swapped cards
    // would fail.
    const Uint32 expected[] = {0xFFD23F, 0x7CF25A};
    for (int i = 0; i < 2; ++i) {
        const engine::GameObject& thumbnail = controller->cardThumbnails()[i]->gameObject();
        const SDL_Rect r = app.ScreenRect(thumbnail);
        const auto centre = app.Pixels({r.x + r.w / 2, r.y + r.h / 2, 1, 1});
        EXPECT_EQ(centre.at(0), expected[i]) << "thumbnail " << i;
    }
    std::vector<std::string> titles;
    for (const engine::GameObject* title : app.engine().FindAll("VideoCard/Title", false))
        titles.push_back(title->GetComponent<engine::Text>()->text);
    // Counted because the loop's check would pass unseen if no drawn text had the title's path.
    int drawnTitles = 0;
    for (const backends::DrawnText& text : app.renderer().drawnTexts())
        if (text.path.ends_with("VideoCard/Title")) {
            ++drawnTitles;
            EXPECT_TRUE(text.fits) << text.path;
        }
    EXPECT_EQ(drawnTitles, 2);
    EXPECT_EQ(titles, (std::vector<std::string>{"Oil the squeaky wheel", "<b>Guard</b> mode"}))
        << "a title is shown as sent, markup and all";
    EXPECT_FALSE(app.engine().Find("LoadingStatus"));
    EXPECT_FALSE(app.engine().Find("NotSetUpStatus"));
}

}  // namespace
