// Every button of every scene that shows only a picture carries a tooltip, so a parent who does
// not read the picture can rest the mouse on it and read what it does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/SceneNames.h"
#include "app/Tooltip.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/e2e/FreshHeadlessApp.h"

namespace e2e {
namespace {

namespace names = kelvan::SceneNames;

const std::vector<std::string_view> kScenes = {
    names::MainMenuScene,        names::PlayMenuScene,        names::BuddyControlScene,
    names::UnderTheHoodScene,    names::SettingsScene,        names::PhotoboothScene,
    names::FindTheBallScene,     names::HotAndColdScene,      names::ImpressionsScene,
    names::MainMenuTestAppScene, names::PIDConfigScene,       names::RemoteControlScene,
    names::SequenceMenuScene,    names::SpecialCommandsScene, names::VideoCatalogueScene};

// Buttons whose picture says it all to a child and a parent alike, by name or name's start: the
// faces of the feelings (to play or to guess) and the arrows of the menus.
const std::vector<std::string_view> kPictureSaysIt = {"BuddyControl_Seq_", "OnOptionButtonClicked",
                                                      "PreviousPanelButton", "NextPanelButton"};

bool PictureSaysIt(const std::string& name) {
    for (const std::string_view start : kPictureSaysIt)
        if (name.starts_with(start)) return true;
    return false;
}

// A box in screen pixels: left, bottom, right, top.
struct Box {
    float left, bottom, right, top;
    bool Overlaps(const Box& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};

Box ScreenBox(const engine::GameObject& object, float growY = 0) {
    const engine::Vector2 size = object.RectSize();
    const engine::Vector2 pivot = object.rectTransform().pivot;
    const engine::Affine2D toScreen = object.LocalToScreen();
    const engine::Vector2 low = toScreen.Apply({-pivot.x * size.x, -pivot.y * size.y - growY});
    const engine::Vector2 high =
        toScreen.Apply({(1 - pivot.x) * size.x, (1 - pivot.y) * size.y + growY});
    return {std::min(low.x, high.x), std::min(low.y, high.y), std::max(low.x, high.x),
            std::max(low.y, high.y)};
}

bool ShowsText(const engine::GameObject& object) {
    if (const auto* text = object.GetComponent<engine::Text>())
        if (text->isActiveAndEnabled() && !text->text.empty()) return true;
    for (std::size_t i = 0; i < object.childCount(); ++i)
        if (object.GetChild(i)->activeInHierarchy() && ShowsText(*object.GetChild(i))) return true;
    return false;
}

// A shown text on the button, or beside it as its caption: a text of its parent's within half
// the button's height above or below it.
bool HasALabel(const engine::GameObject& button) {
    if (ShowsText(button)) return true;
    const engine::GameObject* parent = button.parent();
    if (!parent) return false;
    const Box near = ScreenBox(button, button.RectSize().y / 2);
    for (std::size_t i = 0; i < parent->childCount(); ++i) {
        const engine::GameObject& sibling = *parent->GetChild(i);
        if (&sibling == &button || !sibling.activeInHierarchy()) continue;
        const auto* text = sibling.GetComponent<engine::Text>();
        if (text && text->isActiveAndEnabled() && !text->text.empty() &&
            ScreenBox(sibling).Overlaps(near))
            return true;
    }
    return false;
}

// A picture a person sees: a sprite, drawn not fully clear (invisible patches are no icons).
bool ShowsAPicture(const engine::GameObject& object) {
    const auto* image = object.GetComponent<engine::Image>();
    return image && !image->sprite.empty() && image->color.a > 0;
}

TEST(IconTooltips, EveryButtonThatShowsOnlyAPictureHasATooltip) {
    FreshHeadlessApp app;
    engine::Engine& engine = app.engine();
    int icons = 0;
    for (const std::string_view scene : kScenes) {
        ASSERT_TRUE(engine.LoadScene(scene)) << scene;
        engine.StepSeconds(2);
        for (engine::Button* button : engine.FindObjectsOfType<engine::Button>()) {
            const engine::GameObject& object = button->gameObject();
            if (!object.activeInHierarchy() || !ShowsAPicture(object) || HasALabel(object))
                continue;
            if (PictureSaysIt(object.name())) continue;
            ++icons;
            const auto* tooltip = object.GetComponent<kelvan::Tooltip>();
            EXPECT_TRUE(tooltip && !tooltip->key.empty())
                << scene << ": " << object.Path() << " shows only a picture and no tooltip";
        }
    }
    EXPECT_GT(icons, 10) << "the scenes' icon buttons were found";
}

}  // namespace
}  // namespace e2e
