/*
 * Builds the object tree of the impression guessing screen and gives the controller weak
 * references to the parts it drives. BuildImpressionsScene makes the loader and the controller
 * first, then passes the canvas and controller through helpers that add the clock, score plates,
 * figure, options, replay panel and instructions. Presses travel back through Call, which reaches
 * the controller only while it lives. The order of creation matters, since later siblings lie over
 * earlier ones. Parts that belong to a later phase are built hidden and wait for the controller to
 * show them.
 */
#include "impressions/ImpressionsScene.h"

#include <functional>
#include <string>

#include "app/Loader.h"
#include "app/PopupLayout.h"
#include "app/SceneKit.h"
#include "app/ToyStatusIcons.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LightningPath.h"
#include "engine/ui/Text.h"
#include "impressions/ImpressionsSceneController.h"
#include "impressions/KelvaneBodyController.h"
#include "impressions/KelvaneQuestionMark.h"
#include "impressions/OptionButtonController.h"
#include "localization/LocalizationManager.h"
#include "localization/RichTextLabel.h"
#include "ui/GrowIntoPosition.h"

namespace kelvan {

namespace {

using engine::Vector2;
using Controller = ImpressionsSceneController;
using Handle = engine::Weak<Controller>;

// The figure and whatever stands in its place (the ready text, the replay panel) share the
// left half; the options fill the right half as a two-by-two grid.
constexpr Vector2 kFigurePosition{-430, -40};
constexpr Vector2 kFigureSize{560, 560};
// Keep it square: the bolts' frame is worked out from the width alone.
constexpr Vector2 kOptionSize{340, 340};
// Row by row from the top left, so 0 and 3 form one diagonal and 1 and 2 the other, which the
// cycling relies on. Centres are 380 apart, leaving 40 between buttons; with bolts running 14
// outside each edge, 12 stays free between neighbouring frames.
constexpr Vector2 kOptionPositions[Controller::OPTION_COUNT] = {
    {270, 130}, {650, 130}, {270, -250}, {650, -250}};
// How far the bolts run outside an option's edge.
constexpr float kBoltMargin = 14.0f;
constexpr engine::Color kShade{0, 0, 0, 0.65f};

// For this game's own pictures only. Shared ones, such as the popup button, are passed as full
// resource paths and must not go through here.
std::string Sprite(const std::string& name) {
    return std::string(Controller::SPRITE_FOLDER) + name;
}

// Wraps a handler for a button. The weak handle is resolved at each press, so a press that comes
// after the controller is gone does nothing.
template <typename F>
std::function<void()> Call(Handle controller, F handler) {
    return [controller, handler] {
        if (Controller* game = controller.get()) handler(*game);
    };
}

engine::Image& Picture(engine::GameObject& parent, std::string name, std::string sprite,
                       Vector2 position, Vector2 size) {
    auto& image = SceneKit::Image(parent, std::move(name), std::move(sprite), position, size);
    // Decoration must not catch the pointer: an option's icon lies over its button and would
    // otherwise take the press.
    image.raycastTarget = false;
    return image;
}

// A label for a number or the clock: no string-table key, the language's font.
engine::Text& Number(engine::GameObject& parent, std::string name, Vector2 position, Vector2 size,
                     float fontSize) {
    auto& object = parent.engine().CreateObject(std::move(name), &parent);
    object.rectTransform().anchoredPosition = position;
    object.rectTransform().sizeDelta = size;
    auto& text = object.AddComponent<RichTextLabel>();
    text.fontSize = fontSize;
    text.raycastTarget = false;
    // Without a localization manager the label keeps its default font.
    if (const LocalizationManager* localization = LocalizationManager::Instance())
        text.font = localization->GetCurrentRichTextFont();
    return text;
}

// The life token ties the reference to the text's lifetime, so get() gives null once the text is
// gone.
engine::Weak<engine::Text> WeakText(engine::Text& text) {
    return engine::Weak<engine::Text>(&text, text.lifeToken());
}

// The slots are 120 apart and 100 wide, which leaves 20 between them for each colon. The numbers
// are children of the panel, so they move and hide with it.
void BuildClock(engine::GameObject& canvas, Controller& controller) {
    auto& clock = Picture(canvas, "clockPanel", Sprite("Impressions_Clock"), {0, 450}, {520, 140})
                      .gameObject();
    // Over the three slots of the clock's face, between its drawn colons.
    controller.timerMinutes = WeakText(Number(clock, "timerMinutes", {-60, 0}, {100, 96}, 60));
    controller.timerSeconds = WeakText(Number(clock, "timerSeconds", {60, 0}, {100, 96}, 60));
    controller.timerMilliseconds =
        WeakText(Number(clock, "timerMilliseconds", {180, 0}, {100, 96}, 60));
    controller.clockPanel = clock.weak();
}

// Returns the number's text and not the plate, as the number is the part that changes during play.
// The caption covers -135 to 45 and the number 50 to 140, both inside the plate's 300 width.
engine::Text& ScorePlate(engine::GameObject& canvas, std::string name, std::string captionKey,
                         Vector2 position, std::string numberName) {
    auto& plate =
        Picture(canvas, std::move(name), Sprite("Impressions_ScorePlate"), position, {300, 120})
            .gameObject();
    auto& caption =
        SceneKit::Label(plate, "Caption", std::move(captionKey), {-45, 0}, {180, 90}, 40);
    // Captions differ in length between languages; a long one shrinks to fit its 180 width, and a
    // short one stays at 40.
    caption.enableAutoSizing = true;
    caption.fontSizeMax = 40;
    return Number(plate, std::move(numberName), {95, 0}, {90, 96}, 64);
}

void BuildFigure(engine::GameObject& canvas, Controller& controller) {
    auto& figure = canvas.engine().CreateObject("kelvaneBody", &canvas);
    figure.rectTransform().anchoredPosition = kFigurePosition;
    figure.rectTransform().sizeDelta = kFigureSize;
    // Zero scale is the figure's resting size: Replay puts it back to this when a game is lost.
    figure.rectTransform().localScale = {0, 0, 0};
    figure.AddComponent<GrowIntoPosition>();
    auto& body = figure.AddComponent<KelvaneBodyController>();
    // Makes the figure's looks as pictures of equal size and place, stacked on one another, so
    // changing the look does not move the figure.
    auto look = [&](const char* name, const char* sprite) {
        return Picture(figure, name, Sprite(sprite), {0, 0}, kFigureSize).gameObject().weak();
    };
    body.wheelImage = look("wheelImage", "Impressions_Kelvane_Wheel");
    body.correctImage = look("correctImage", "Impressions_Kelvane_Correct");
    body.wrongImage = look("wrongImage", "Impressions_Kelvane_Wrong");
    body.questionMarkImage = look("questionMarkImage", "Impressions_Kelvane_Thinking");
    // The mark over the thinking figure pops up and then breathes while the player chooses.
    auto& mark = Picture(*body.questionMarkImage.get(), "questionMark",
                         Sprite("Impressions_QuestionMark"), {170, 170}, {180, 200});
    // A child of the thinking look, so the mark is seen only while that look is shown. It starts
    // at about a third of its size.
    mark.rectTransform().localScale = {0.3f, 0.3f, 0.3f};
    auto& pulse = mark.gameObject().AddComponent<KelvaneQuestionMark>();
    pulse.grow0Size = 1.15f;
    pulse.shrink0Size = 0.95f;
    pulse.shrink0Duration = 0.45f;
    pulse.grow1Size = 1.08f;
    pulse.grow1Duration = 0.45f;
    // Needs the four references above, so it comes after them. The figure then stays hidden until
    // StartGame shows it.
    body.ShowWheelImage();
    figure.SetActive(false);
    controller.kelvaneBody = engine::Weak<KelvaneBodyController>(&body, body.lifeToken());
}

// Makes each option from two siblings, a group of bolts and a button, and stores both under the
// same index k. That index is also the answer slot, so position, press and effect always agree.
void BuildOptions(engine::GameObject& canvas, Controller& controller, Handle handle) {
    engine::Engine& engine = canvas.engine();
    for (int k = 0; k < Controller::OPTION_COUNT; ++k) {
        // Behind its button, so the bolts run round the button's rim.
        auto& lines = engine.CreateObject("electricityLines" + std::to_string(k), &canvas);
        lines.rectTransform().anchoredPosition = kOptionPositions[k];
        lines.rectTransform().sizeDelta = kOptionSize;
        // With a 340 wide option this is 170 + 14 = 184, so the corners lie at 184 to either side
        // of the centre.
        const float e = kOptionSize.x / 2 + kBoltMargin;
        const Vector2 corners[] = {{-e, e}, {e, e}, {e, -e}, {-e, -e}};
        for (int side = 0; side < 4; ++side) {
            auto& bolt = engine.CreateObject("bolt" + std::to_string(side), &lines);
            auto& path = bolt.AddComponent<engine::LightningPath>();
            // Each bolt joins one corner to the next, clockwise from the top left. The remainder
            // closes the frame: side 3 runs from corner 3 back to corner 0.
            path.points = {corners[side], corners[(side + 1) % 4]};
        }
        // Hidden until FlashElectricity shows the group, which also gives the bolts their colour.
        lines.SetActive(false);
        controller.electricityLines[k] = lines.weak();

        // The handler copies k, since the loop variable is long gone when the button is pressed.
        auto& button =
            SceneKit::Button(canvas, "OnOptionButtonClicked" + std::to_string(k),
                             Sprite("Impressions_OptionDefault"), kOptionPositions[k], kOptionSize,
                             Call(handle, [k](Controller& c) { c.OnOptionButtonClicked(k); }));
        auto& option = button.gameObject().AddComponent<OptionButtonController>();
        option.defaultSprite = Sprite("Impressions_OptionDefault");
        option.selectedSprite = Sprite("Impressions_OptionSelected");
        option.questionMarkSprite = Sprite("Impressions_OptionQuestionMark");
        // Starts with the question mark, the same sprite the option holds for the start of a
        // round, so no impression is given away early.
        auto& icon =
            Picture(button.gameObject(), "icon", option.questionMarkSprite, {0, 0}, {240, 240});
        icon.gameObject().AddComponent<GrowIntoPosition>();
        // No size and switched off: the button shows just its background until the option brings
        // the icon up.
        icon.rectTransform().localScale = {0, 0, 0};
        icon.gameObject().SetActive(false);
        option.iconImage = engine::Weak<engine::Image>(&icon, icon.lifeToken());
        // Stays off until ShowUserOptions has put the real icons in place.
        button.SetInteractable(false);
        controller.optionButtons[k] =
            engine::Weak<OptionButtonController>(&option, option.lifeToken());
    }
}

// Both parts stand where the figure does, so only one of the three should be on view: StartGame
// hides the panel, shows the ready text, and hides that before the figure comes.
void BuildReadyAndReplay(engine::GameObject& canvas, Controller& controller, Handle handle) {
    auto& ready =
        SceneKit::Label(canvas, "readyText", "IMPRESSIONS_READY", kFigurePosition, {760, 200}, 110);
    ready.rectTransform().localScale = {0, 0, 0};
    ready.gameObject().AddComponent<GrowIntoPosition>();
    ready.gameObject().SetActive(false);
    controller.readyText = ready.gameObject().weak();

    // A bare group without a picture, so one switch shows or hides the title and both buttons
    // together.
    auto& replay = canvas.engine().CreateObject("replay", &canvas);
    replay.rectTransform().anchoredPosition = kFigurePosition;
    replay.rectTransform().sizeDelta = kFigureSize;
    SceneKit::Label(replay, "Title", "IMPRESSIONS_GAME_OVER", {0, 170}, {640, 130}, 84);
    auto& again = SceneKit::Button(replay, "OnReplayButtonClicked", "Sprites/UI/PopupButton",
                                   {0, 10}, {440, 120},
                                   Call(handle, [](Controller& c) { c.OnReplayButtonClicked(); }));
    SceneKit::Label(again.gameObject(), "Label", "IMPRESSIONS_PLAY_AGAIN", {0, 4}, {400, 100}, 52);
    auto& exit =
        SceneKit::Button(replay, "OnExitButtonClicked", "Sprites/UI/PopupButton", {0, -140},
                         {440, 120}, Call(handle, [](Controller& c) { c.OnExitButtonClicked(); }));
    SceneKit::Label(exit.gameObject(), "Label", "IMPRESSIONS_EXIT", {0, 4}, {400, 100}, 52);
    // Replay shows it after a lost round, and StartGame hides it again.
    replay.SetActive(false);
    controller.replay = replay.weak();
}

void BuildInstructions(engine::GameObject& canvas, Controller& controller, Handle handle) {
    auto& instructions = SceneKit::Panel(canvas, "instructions");
    // Darkens the whole screen behind the window. It is the panel's own picture, so the window and
    // its contents, being children, lie over the shade.
    instructions.AddComponent<engine::Image>().color = kShade;
    Picture(instructions, "Window", "Sprites/UI/PopupWindow", {0, 0}, {1300, 780});
    SceneKit::Label(instructions, "Head", "IMPRESSIONS_INSTRUCTIONS_HEAD", {0, 250}, {1100, 120},
                    72);
    Picture(instructions, "Hint", Sprite("Impressions_Kelvane_Thinking"), {-400, -10}, {300, 300});
    PopupKit::ReadableFace(SceneKit::Label(instructions, "Text", "IMPRESSIONS_INSTRUCTIONS_TEXT",
                                           {140, -10}, {760, 330}, 44));
    auto& close = SceneKit::Button(
        instructions, "OnCloseInstructionsButtonClicked", "Sprites/UI/PopupButton", {0, -270},
        {440, 120}, Call(handle, [](Controller& c) { c.OnCloseInstructionsButtonClicked(); }));
    SceneKit::Label(close.gameObject(), "Label", "IMPRESSIONS_START", {0, 4}, {400, 100}, 52);
    // Built hidden like the replay panel; opening it is left to the controller.
    instructions.SetActive(false);
    controller.instructions = instructions.weak();
}

}  // namespace

void BuildImpressionsScene(engine::Engine& engine) {
    // First, so the state keeper exists before anything else of the scene wakes.
    engine.CreateObject("Loader").AddComponent<Loader>();
    auto& controller = engine.CreateObject("ImpressionsSceneController").AddComponent<Controller>();
    // One weak handle, copied into the buttons' handlers, so none of them keeps the controller
    // alive.
    const Handle handle(&controller, controller.lifeToken());
    // One sprite name per emotion. PlayImpression joins the same prefix and emotion to find its
    // way back from name to emotion, so the two spellings must stay alike. A list shorter than
    // OPTION_COUNT would leave some options without an impression.
    for (const std::string& emotion : Controller::emotions)
        controller.impressionSprites.push_back(Controller::ICON_PREFIX + emotion);

    auto& canvas = SceneKit::Canvas(engine, "ImpressionsCanvas");
    SceneKit::Panel(canvas, "Background", "Sprites/MainMenu/MainMenuBackground");
    SceneKit::AddTooltip(
        SceneKit::Button(canvas, "OnBackButtonClicked", "Sprites/PlayMenu/PlayMenu_BackButton",
                         {-860, 470}, {140, 120},
                         Call(handle, [](Controller& c) { c.OnBackButtonClicked(); }))
            .gameObject(),
        "TOOLTIP_BACK");
    BuildClock(canvas, controller);
    // Between the way back and the clock: the toy's battery and whether it still hears.
    ToyStatusIcons(canvas, "game", {-560, 450});
    // The plates are 300 wide and 320 apart, leaving 20 between them; the first begins at 320,
    // clear of the clock's right edge at 260.
    controller.gameScoreText = WeakText(
        ScorePlate(canvas, "gameScorePanel", "IMPRESSIONS_STREAK", {470, 450}, "gameScoreText"));
    controller.highScoreText = WeakText(
        ScorePlate(canvas, "highScorePanel", "IMPRESSIONS_BEST", {790, 450}, "highScoreText"));

    BuildFigure(canvas, controller);
    BuildOptions(canvas, controller, handle);
    BuildReadyAndReplay(canvas, controller, handle);

    // PlayImpression writes the right answer and its slot here each round, even while the text is
    // hidden, so it must stay hidden in normal play.
    auto& debug = Number(canvas, "debugCorrectOption", {0, -500}, {800, 60}, 32);
    debug.gameObject().SetActive(false);
    controller.debugCorrectOption = WeakText(debug);

    // Last, so that the shade and window lie over everything built before, the back button
    // included.
    BuildInstructions(canvas, controller, handle);
}

}  // namespace kelvan
