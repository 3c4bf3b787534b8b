/*
 * Builds the object tree of a ball game scene in code: backdrop machine, light columns, wires,
 * centre images, clock, buttons, popup and developer panel. BuildPlayfield drives most of it and
 * hands the controller weak references to the parts it later shows, hides or writes to. The scene
 * keeps ownership of those objects. Creation order matters among siblings, since later ones are
 * drawn over earlier ones. Parts that wait for a game event are built hidden, and the controller's
 * handlers switch them on.
 */
#include "games/BallGameSceneParts.h"

#include <utility>

#include "app/PopupLayout.h"
#include "app/SceneKit.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LightningPath.h"
#include "engine/ui/Text.h"
#include "games/BallGameBackdropFit.h"
#include "games/FindTheBallController.h"

namespace kelvan::BallGameSceneParts {

namespace {

using engine::Vector2;

constexpr Vector2 kReferenceLayout{1920, 1080};
// Centred at x 0, the frame reaches x 520 on each side. The wire pictures run from 430 to 690, so
// their inner ends lie behind it and no gap shows.
constexpr Vector2 kFrameSize{1040, 680};
constexpr Vector2 kColumnSize{170, 640};
// The top bar's place inside its column.
constexpr float kFirstBarY = 250;
// The first bar sits at y 250 in a column whose top edge is at 320, which leaves 55 units above
// the bar.
constexpr Vector2 kBarSize{120, 30};
constexpr Vector2 kWireSize{260, 120};
// Clear of the centre frame's top edge (y 350) and of the screen's (y 540).
constexpr Vector2 kClockPosition{0, 440};
// Centred at y 440, the panel spans y 365 to 515, which gives the clearances named above.
constexpr Vector2 kClockSize{520, 150};
// At BUTTON_POSITION a button spans y -500 to -350, which keeps it 20 units below the centre
// frame's lower edge at -330.
constexpr Vector2 kButtonSize{380, 150};
constexpr engine::Color kShade{0, 0, 0, 0.65f};
constexpr engine::Color kDigits{0.72f, 1.0f, 1.0f, 1.0f};
// The backdrop's colours along its bottom and top edges, for the room a tall screen has
// beyond it.
constexpr engine::Color kBackdropEdge{11 / 255.0f, 16 / 255.0f, 48 / 255.0f, 1.0f};
constexpr engine::Color kBackdropTopEdge{24 / 255.0f, 30 / 255.0f, 86 / 255.0f, 1.0f};

// A picture that never takes the pointer from what lies under it.
engine::Image& Picture(engine::GameObject& parent, std::string name, std::string_view sprite,
                       Vector2 position, Vector2 size) {
    // Only the short picture name is passed in; Sprite puts the folder in front of it.
    auto& image = SceneKit::Image(parent, std::move(name), Sprite(sprite), position, size);
    image.raycastTarget = false;
    return image;
}

// A label with literal text, for digits and developer captions. Text the player reads goes through
// SceneKit::Label, which is given a string-table key instead.
engine::Text& PlainLabel(engine::GameObject& parent, std::string name, std::string text,
                         Vector2 position, Vector2 size, float fontSize,
                         engine::Text::Alignment alignment) {
    auto& object = parent.engine().CreateObject(std::move(name), &parent);
    object.rectTransform().anchoredPosition = position;
    object.rectTransform().sizeDelta = size;
    auto& label = object.AddComponent<engine::Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.alignment = alignment;
    label.color = kDigits;
    label.raycastTarget = false;
    return label;
}

engine::GameObject& Group(engine::GameObject& parent, std::string name) {
    auto& group = parent.engine().CreateObject(std::move(name), &parent);
    group.rectTransform().Stretch();
    return group;
}

// The bar template: four pictures, in the order of the colours, with only OFF shown.
engine::GameObject& BuildLightBarTemplate(engine::GameObject& parent) {
    auto& bar = parent.engine().CreateObject("LightBarTemplate", &parent);
    bar.rectTransform().sizeDelta = kBarSize;
    // Both arrays are read with the same index, so entry i of one must belong to entry i of the
    // other. Each needs at least LIGHT_BAR_COLOURS entries, and OFF must stay first because index
    // 0 is the one left active.
    const char* const names[] = {"OFF", "RED", "GREEN", "BLUE"};
    const char* const sprites[] = {"BallGames_LightBar_Off", "BallGames_LightBar_Red",
                                   "BallGames_LightBar_Green", "BallGames_LightBar_Blue"};
    for (int i = 0; i < FindTheBallController::LIGHT_BAR_COLOURS; ++i) {
        auto& colour = Picture(bar, names[i], sprites[i], {0, 0}, kBarSize);
        colour.gameObject().SetActive(i == 0);
    }
    // Hidden as a whole, while OFF inside it keeps its own active flag, so a bar made from it is
    // dark as soon as the bar itself is switched on.
    bar.SetActive(false);
    return bar;
}

void BuildClock(engine::GameObject& canvas, FindTheBallController& controller) {
    auto& clock =
        Picture(canvas, "timer", "BallGames_ClockPanel", kClockPosition, kClockSize).gameObject();
    using Align = engine::Text::Alignment;
    // Positions are relative to the clock panel. The minutes are right-aligned and the seconds
    // left-aligned, so both keep close to the colon however wide their digits are. The seconds box
    // reaches under the dot, which does no harm because the digits start at its left.
    auto& minutes =
        PlainLabel(clock, "minutesToPlayGO", "2", {-128, 0}, {90, 110}, 92, Align::MiddleRight);
    PlainLabel(clock, "Colon", ":", {-64, 4}, {34, 110}, 92, Align::MiddleCenter);
    auto& seconds =
        PlainLabel(clock, "secondsToPlayGO", "00", {22, 0}, {120, 110}, 92, Align::MiddleLeft);
    PlainLabel(clock, "Dot", ".", {54, 0}, {30, 110}, 92, Align::MiddleCenter);
    auto& hundredths =
        PlainLabel(clock, "fractionToPlayGO", "00", {132, -6}, {120, 96}, 72, Align::MiddleLeft);
    // The controller gets weak references, so it neither keeps the clock alive nor reads a label
    // that is gone; it has to test each one before use.
    controller.timer = clock.weak();
    controller.minutesToPlayGO = engine::Weak<engine::Text>(&minutes, minutes.lifeToken());
    controller.secondsToPlayGO = engine::Weak<engine::Text>(&seconds, seconds.lifeToken());
    controller.fractionToPlayGO = engine::Weak<engine::Text>(&hundredths, hundredths.lifeToken());
    // Stays hidden until the player closes the instructions, when the controller activates its
    // timer reference.
    clock.SetActive(false);
}

}  // namespace

std::string Sprite(std::string_view name) {
    // "BallGames_WireLeft" becomes "Sprites/BallGames/BallGames_WireLeft".
    return std::string(SPRITE_FOLDER) + std::string(name);
}

engine::GameObject& BuildWireEffects(engine::GameObject& parent, std::string name, bool left,
                                     bool right) {
    auto& effects = Group(parent, std::move(name));
    // Along the cables of the wire pictures, from the column's side to the frame's.
    for (const bool isLeft : {true, false}) {
        if ((isLeft && !left) || (!isLeft && !right)) continue;
        // Multiplying each x by the side mirrors one set of points to the left or right wire.
        const float side = isLeft ? -1.0f : 1.0f;
        for (int i = 0; i < 2; ++i) {
            auto& bolt = parent.engine().CreateObject(
                std::string(isLeft ? "LeftBolt" : "RightBolt") + std::to_string(i), &effects);
            auto& path = bolt.AddComponent<engine::LightningPath>();
            // The two bolts of a wire are mirror images in height. On the right the first runs
            // through (685, 18), (600, 27), (520, -9) and (435, 18), and the second has the same x
            // values with the signs of y turned round, so they cross twice.
            const float lift = i == 0 ? 18.0f : -18.0f;
            path.points = {{side * (WIRE_X + 125), lift},
                           {side * (WIRE_X + 40), lift * 1.5f},
                           {side * (WIRE_X - 40), -lift * 0.5f},
                           {side * (WIRE_X - 125), lift}};
        }
    }
    // Whoever asked for the group decides when the lightning shows; the whole group is switched at
    // once.
    effects.SetActive(false);
    return effects;
}

engine::GameObject& BuildMachine(engine::GameObject& canvas) {
    // Under the backdrop where a tall screen shows more than the picture: its edge colour.
    SceneKit::Panel(canvas, "BackdropFill").AddComponent<engine::Image>().color = kBackdropEdge;
    // Created after the full fill and before the machine, so it covers the first and is covered by
    // the second. Raising its lower anchor to half height limits it to the upper half of the
    // screen.
    auto& top = SceneKit::Panel(canvas, "BackdropFillTop");
    top.rectTransform().anchorMin = {0, 0.5f};
    top.AddComponent<engine::Image>().color = kBackdropTopEdge;
    auto& machine = canvas.engine().CreateObject("Machine", &canvas);
    machine.rectTransform().sizeDelta = kReferenceLayout;
    // Scales the machine object, and with it every child placed inside. The two fills are siblings
    // and keep filling the screen whatever the scale.
    machine.AddComponent<BallGameBackdropFit>();
    Picture(machine, "Background", "BallGames_Background", {0, 0}, kReferenceLayout);
    Picture(machine, "WireLeft", "BallGames_WireLeft", {-WIRE_X, 0}, kWireSize);
    Picture(machine, "WireRight", "BallGames_WireRight", {WIRE_X, 0}, kWireSize);
    return machine;
}

void BuildPlayfield(engine::GameObject& canvas, FindTheBallController& controller,
                    const std::vector<CenterImage>& images) {
    // The machine comes first because the wires and columns are its children and must scale with
    // it. Frame, centre images and clock go on the canvas itself, so they keep their size on wide
    // screens.
    engine::GameObject& machine = BuildMachine(canvas);
    controller.electricityEffects =
        BuildWireEffects(machine, "electricityEffects", true, true).weak();

    for (const bool isLeft : {true, false}) {
        auto& column = Picture(machine, isLeft ? "LeftLightColumn" : "RightLightColumn",
                               "BallGames_LightColumn",
                               {isLeft ? -LIGHT_COLUMN_X : LIGHT_COLUMN_X, 0}, kColumnSize)
                           .gameObject();
        auto& bars = column.engine().CreateObject(
            isLeft ? "leftLightBarsParent" : "rightLightBarsParent", &column);
        bars.rectTransform().anchoredPosition = {0, kFirstBarY};
        bars.rectTransform().sizeDelta = kBarSize;
        (isLeft ? controller.leftLightBarsParent : controller.rightLightBarsParent) = bars.weak();
        // One template serves both sides. It hangs under the left column and not under the bars
        // parent, so it is not counted among that parent's children.
        if (isLeft) controller.lightBarTemplate = BuildLightBarTemplate(column).weak();
    }

    Picture(canvas, "CenterFrame", "BallGames_CenterFrame", CENTER_POSITION, kFrameSize);
    auto& centre = canvas.engine().CreateObject("centerImages", &canvas);
    centre.rectTransform().anchoredPosition = CENTER_POSITION;
    centre.rectTransform().sizeDelta = CENTER_IMAGE_SIZE;
    // The controller finds an image by its position in this list, so the list starts empty and is
    // filled in the order given. The caller's images must therefore follow the numbers in the
    // controller's CreateCenterImageDictionary, with "ShowPressTheBall" first.
    controller.centerImages.clear();
    for (const CenterImage& image : images) {
        auto& picture = Picture(centre, image.name, image.sprite, {0, 0}, CENTER_IMAGE_SIZE);
        picture.gameObject().SetActive(false);
        controller.centerImages.push_back(picture.gameObject().weak());
    }
    BuildClock(canvas, controller);
}

engine::GameObject& LabelledButton(engine::GameObject& parent, std::string name,
                                   std::string_view sprite, std::string labelKey, Vector2 position,
                                   std::function<void()> onClick, float iconWidth) {
    auto& button = SceneKit::Button(parent, std::move(name), Sprite(sprite), position, kButtonSize,
                                    std::move(onClick));
    // The label is narrowed by iconWidth and its centre moves by half of that, so only the left
    // edge gives way. With 80 the box runs from -70 to 150, and without an icon from -150 to 150.
    auto& label = SceneKit::Label(button.gameObject(), "Label", std::move(labelKey),
                                  {iconWidth * 0.5f, 0}, {300 - iconWidth, 110}, 60);
    // Translations differ in length: a long one shrinks to fit the box, and a short one does not
    // grow beyond the design size.
    label.enableAutoSizing = true;
    label.fontSizeMax = 60;
    return button.gameObject();
}

engine::GameObject& BuildInstructions(engine::GameObject& canvas, std::string titleKey,
                                      std::string textKey, std::string_view picture,
                                      std::function<void()> onClose) {
    auto& popup = SceneKit::Panel(canvas, "instructionsPopup");
    // Takes every press, so nothing under the popup can be reached while it is up.
    popup.AddComponent<engine::Image>().color = kShade;
    Picture(popup, "Window", "BallGames_InstructionsPanel", {0, 0}, {1300, 820});
    auto& title = SceneKit::Label(popup, "Title", std::move(titleKey), {0, 302}, {1000, 100}, 64);
    title.enableAutoSizing = true;
    title.fontSizeMax = 64;
    // The picture spans x -560 to -80 and the text box -10 to 550, so they stay 70 units apart
    // inside the 1300 wide window.
    Picture(popup, "Picture", picture, {-320, -40}, {480, 370});
    auto& text = PopupKit::ReadableFace(
        SceneKit::Label(popup, "Text", std::move(textKey), {270, -40}, {560, 520}, 44));
    text.enableAutoSizing = true;
    text.fontSizeMax = 44;
    // Added last so it lies over the window. It starts at x 510, just past the title box, which
    // ends at 500.
    SceneKit::AddTooltip(
        SceneKit::Button(popup, "OnCloseInstructionsButtonClicked", Sprite("BallGames_CloseButton"),
                         {570, 330}, {120, 120}, std::move(onClose))
            .gameObject(),
        "TOOLTIP_CLOSE");
    return popup;
}

engine::GameObject& BuildDebugPanel(engine::GameObject& canvas,
                                    engine::Weak<FindTheBallController> controller) {
    auto& panel = canvas.engine().CreateObject("DebugPanel", &canvas);
    panel.rectTransform().anchoredPosition = {500, 30};
    panel.rectTransform().sizeDelta = {700, 900};
    Picture(panel, "Window", "BallGames_DebugWindow", {0, 0}, {700, 900});
    auto& window = canvas.engine().CreateObject("MyDebugWindow", &panel);
    // The tag, not a reference held by the controller, is what identifies this text window to the
    // code that writes to it.
    window.SetTag("MyDebugWindow");
    window.rectTransform().anchoredPosition = {0, 110};
    window.rectTransform().sizeDelta = {640, 620};
    auto& text = window.AddComponent<engine::Text>();
    text.fontSize = 24;
    text.alignment = engine::Text::Alignment::UpperLeft;
    // Angle brackets in a logged message are shown as they are and not read as markup.
    text.richText = false;
    text.raycastTarget = false;

    struct DebugButton {
        const char* name;
        void (FindTheBallController::*call)();
    };
    const DebugButton buttons[] = {
        {"OnFake_IR_LEFT", &FindTheBallController::OnFake_IR_LEFT},
        {"OnFake_IR_CENTER", &FindTheBallController::OnFake_IR_CENTER},
        {"OnFake_IR_RIGHT", &FindTheBallController::OnFake_IR_RIGHT},
        {"OnFake_IR_NONE", &FindTheBallController::OnFake_IR_NONE},
        {"OnFake_Collision", &FindTheBallController::OnFake_Collision},
    };
    // Captions in the same order as the buttons above; a new button needs an entry in both arrays
    // and a higher loop bound.
    const char* const labels[] = {"IR LEFT", "IR CENTER", "IR RIGHT", "IR NONE", "COLLISION"};
    for (int i = 0; i < 5; ++i) {
        // Copied out because the array is local to this function, while the click handler lives on
        // with the button.
        const auto call = buttons[i].call;
        // Three buttons to a row; i / 3 is an integer division that gives the row. For i = 4 this
        // is column 1 and row 1, so x is 0 and y is -355.
        const Vector2 at{-230.0f + 230.0f * static_cast<float>(i % 3), -260.0f - 95.0f * (i / 3)};
        // The handler looks the controller up at each press, so a press after the controller is
        // gone does nothing.
        auto& button = SceneKit::Button(panel, buttons[i].name, Sprite("BallGames_DebugButton"), at,
                                        {220, 80}, [controller, call] {
                                            if (FindTheBallController* c = controller.get())
                                                (c->*call)();
                                        });
        PlainLabel(button.gameObject(), "Label", labels[i], {0, 0}, {200, 70}, 26,
                   engine::Text::Alignment::MiddleCenter);
    }
    return panel;
}

}  // namespace kelvan::BallGameSceneParts
