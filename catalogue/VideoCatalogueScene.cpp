/*
 * Assembles the catalogue screen's objects and wires them to the controller, which does the work
 * once the scene runs. The manager and the controller share one object, and the controller
 * receives the card area, the four status labels and a function that makes a card. That function
 * is called later, once per listed video, and returns the thumbnail image so that the controller
 * can place the card and fill in the picture.
 */
#include "catalogue/VideoCatalogueScene.h"

#include "app/Loader.h"
#include "app/SceneKit.h"
#include "catalogue/VideoCatalogueController.h"
#include "catalogue/YoutubeManager.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace kelvan {

namespace {

// Smaller than the controller's 420 by 350 grid step, which leaves a gap of 20 between cards. Four
// columns take 3 * 420 + 400 = 1660 of the area's 1700 width.
constexpr engine::Vector2 kCardSize{400, 330};
constexpr engine::Vector2 kThumbnailSize{340, 192};

engine::GameObject& Status(engine::GameObject& parent, const char* name, const char* key) {
    auto& label = SceneKit::Label(parent, name, key, {0, 0}, {1400, 140}, 56);
    // Starts hidden; the controller's ShowStatus switches on the one that applies.
    label.gameObject().SetActive(false);
    return label.gameObject();
}

}  // namespace

void BuildVideoCatalogueScene(engine::Engine& engine) {
    // First, so the state keeper exists before anything else of the scene wakes.
    engine.CreateObject("Loader").AddComponent<Loader>();
    auto& canvas = SceneKit::Canvas(engine, "VideoCatalogueCanvas");
    SceneKit::Panel(canvas, "Background", "Sprites/Catalogue/Catalogue_Background");
    SceneKit::Image(canvas, "CatalogueWindow", "Sprites/Catalogue/Catalogue_Window", {0, -40},
                    {1800, 860});

    auto& controllerObject = engine.CreateObject("VideoCatalogueController");
    // Added before the controller, whose Start looks the manager up by its instance and gives up
    // without one.
    controllerObject.AddComponent<YoutubeManager>();
    auto& controller = controllerObject.AddComponent<VideoCatalogueController>();

    auto& cards = engine.CreateObject("Cards", &canvas);
    cards.rectTransform().anchoredPosition = {0, -40};
    cards.rectTransform().sizeDelta = {1700, 760};
    controller.cardsParent = &cards;
    controller.loadingStatus = &Status(canvas, "LoadingStatus", "CATALOGUE_LOADING");
    controller.notSetUpStatus = &Status(canvas, "NotSetUpStatus", "CATALOGUE_NOT_SET_UP");
    controller.failedStatus = &Status(canvas, "FailedStatus", "CATALOGUE_FAILED");
    controller.resolvingStatus = &Status(canvas, "ResolvingStatus", "CATALOGUE_RESOLVING");

    // Captures nothing, so the controller can keep it after this function returns. The returned
    // image must be a direct child of the card, because the controller moves the image's parent
    // into the grid.
    controller.cardTemplate = [](engine::GameObject& parent, const std::string& title,
                                 std::function<void()> onPress) -> engine::Image& {
        auto& card = SceneKit::Button(parent, "VideoCard", "Sprites/Catalogue/Catalogue_Card",
                                      {0, 0}, kCardSize, std::move(onPress));
        auto& thumbnail =
            SceneKit::Image(card.gameObject(), "Thumbnail", "", {0, 40}, kThumbnailSize);
        // A dark fill until the picture arrives; the controller then sets white so that the
        // texture keeps its own colours.
        thumbnail.color = {0.04f, 0.06f, 0.19f, 1};
        // The picture, badge and title ignore the pointer, leaving the press to the card's button.
        thumbnail.raycastTarget = false;
        thumbnail.preserveAspect = true;
        auto& badge =
            SceneKit::Image(card.gameObject(), "PlayBadge", "Sprites/Catalogue/Catalogue_PlayBadge",
                            {140, 100}, {80, 80});
        badge.raycastTarget = false;
        auto& titleObject = card.gameObject().engine().CreateObject("Title", &card.gameObject());
        titleObject.rectTransform().anchoredPosition = {0, -110};
        titleObject.rectTransform().sizeDelta = {340, 70};
        auto& text = titleObject.AddComponent<engine::Text>();
        // A title comes from outside: shown as it is, never read as markup.
        text.richText = false;
        text.text = title;
        text.fontSize = 30;
        // Long titles shrink to fit the box, while the maximum of 30 keeps short ones from
        // growing.
        text.enableAutoSizing = true;
        text.fontSizeMax = 30;
        text.raycastTarget = false;
        return thumbnail;
    };

    // The press handler holds a reference to the controller, which must therefore live as long as
    // the button can be pressed.
    SceneKit::AddTooltip(
        SceneKit::Button(canvas, "BackButton", "Sprites/Catalogue/Catalogue_BackButton",
                         {-860, 470}, {140, 120},
                         [&controller] { controller.OnBackButtonClicked(); })
            .gameObject(),
        "TOOLTIP_BACK");
    SceneKit::Label(canvas, "Title", "CATALOGUE_TITLE", {0, 480}, {900, 100}, 64);
}

}  // namespace kelvan
