#include <gtest/gtest.h>

#include <string>

#include "app/PopupLayout.h"
#include "app/SplashScene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "tests/app/StartingFlowTestApp.h"

namespace {

using testapp::StartingFlowTestApp;

// The splash scene's popups read as every other popup of the app: the heading in the window's
// top band, a picture (the surface warning's video stands in its place), the body in the plain
// face, the button below, each clear of the next.
TEST(SplashPopupLayout, EachPopupHasItsHeadingInTheBandAPictureAndPlainText) {
    StartingFlowTestApp app;
    app.engine.RegisterScene("SplashScene", kelvan::BuildSplashScene);
    app.RegisterPlaceholder("PairingScene");
    app.Load("SplashScene");
    struct Case {
        const char* window;
        const char* picture;
        const char* button;
    };
    const Case cases[] = {
        {"surfacePopup", "videoNoMusicRawImage", "understandButton"},
        {"locationPermissionPopup", "Picture", "OnLocationPermissionPopupOKButtonClicked"},
        {"linkToSettingsPopup", "Picture", "OnGoToSettingsButtonClicked"},
    };
    for (const Case& c : cases) {
        const auto popups = app.engine.FindAll(c.window, true);
        ASSERT_EQ(popups.size(), 1u) << c.window;
        const engine::GameObject* window = popups.front()->Find("Window");
        ASSERT_NE(window, nullptr) << c.window;
        const engine::Vector2 size = window->rectTransform().sizeDelta;
        const kelvan::PopupLayout layout = kelvan::PopupLayout::For(size);
        const auto box = [&](const char* name) {
            const engine::GameObject* o = window->Find(name);
            EXPECT_NE(o, nullptr) << c.window << "/" << name;
            const auto& r = o->rectTransform();
            return engine::Rect{r.anchoredPosition.x - r.sizeDelta.x / 2,
                                r.anchoredPosition.y - r.sizeDelta.y / 2, r.sizeDelta.x,
                                r.sizeDelta.y};
        };
        const engine::Rect heading = box("Heading"), picture = box(c.picture), text = box("Text"),
                           button = box(c.button);
        const float bandTop = layout.headingPosition.y + layout.headingSize.y / 2;
        const float bandBottom = layout.headingPosition.y - layout.headingSize.y / 2;
        EXPECT_LE(heading.y + heading.height, bandTop + 0.5f) << c.window;
        EXPECT_GT(heading.y + heading.height / 2, bandBottom) << c.window << ": below the band";
        EXPECT_LE(picture.y + picture.height, heading.y + 0.5f) << c.window;
        EXPECT_LE(text.y + text.height, picture.y + 0.5f) << c.window;
        EXPECT_LE(button.y + button.height, text.y + 0.5f) << c.window;
        const auto* body = window->Find("Text")->GetComponent<engine::Text>();
        EXPECT_EQ(body->font, kelvan::LocalizationManager::PLAIN_TEXT_FONT) << c.window;
    }
}

}  // namespace
