#include "games/HotAndColdScene.h"

#include <functional>
#include <string>
#include <vector>

#include "app/Loader.h"
#include "app/SceneKit.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LightningPath.h"
#include "engine/ui/Text.h"
#include "games/FindTheBallLogic.h"
#include "games/HotAndColdController.h"
#include "games/HotAndColdLogic.h"

namespace kelvan {

namespace {

using engine::Vector2;
using Handle = engine::Weak<HotAndColdController>;

// The layout at 1920x1080, from the centre, y up. The centre screen is drawn a little smaller
// than Find the Ball's so that the answer buttons fit below the wires, clear of the screen and
// of the light columns.
constexpr Vector2 kReferenceLayout{1920, 1080};
constexpr float kFrameScale = 0.88f;
constexpr Vector2 kFramePosition{0, 40};
constexpr Vector2 kFrameSize{1040 * kFrameScale, 680 * kFrameScale};
constexpr Vector2 kCenterImageSize{880 * kFrameScale, 560 * kFrameScale};
constexpr Vector2 kClockPosition{0, 428};
constexpr Vector2 kClockSize{520, 150};
constexpr float kColumnX = 790;
constexpr Vector2 kColumnSize{170, 640};
constexpr Vector2 kLightBarSize{120, 30};
constexpr float kWireX = 580;
constexpr Vector2 kWireSize{260, 120};
constexpr Vector2 kAnswerButtonPosition{580, -375};
constexpr Vector2 kAnswerButtonSize{220, 220};
constexpr Vector2 kAnswerLabelPosition{0, -138};
constexpr Vector2 kAnswerLabelSize{240, 56};
constexpr Vector2 kGameButtonPosition{0, -400};
constexpr Vector2 kGameButtonSize{380, 150};
constexpr Vector2 kBackButtonPosition{-860, 470};
constexpr Vector2 kBackButtonSize{140, 120};
constexpr engine::Color kShade{0, 0, 0, 0.65f};

// The centre images in the order of their indices.
const char* const kCenterImages[] = {
    "ShowPressTheBall", "PlaceBall", "Search",    "Where",
    "Cold",             "Hot",       "Found",     "NotFound",
    "PlayAgain",        "ShowPressTheBall2",      "PlaceBall2",
};

std::string Sprite(const std::string& name) {
    return "Sprites/BallGames/" + name;
}

// The picture of a centre image: the shared ones are the ball games', the answers' are ours.
std::string CenterSprite(const std::string& image) {
    if (image == "Where" || image == "Hot" || image == "Cold") return Sprite("HotAndCold_" + image);
    return Sprite("BallGames_" + image);
}

template <typename F>
std::function<void()> Call(Handle controller, F handler) {
    return [controller, handler] {
        if (HotAndColdController* game = controller.get()) handler(*game);
    };
}

// An image that shows only: it never takes the pointer from what lies under it.
engine::Image& Picture(engine::GameObject& parent, std::string name, std::string sprite,
                       Vector2 position, Vector2 size) {
    auto& image = SceneKit::Image(parent, std::move(name), std::move(sprite), position, size);
    image.raycastTarget = false;
    return image;
}

engine::GameObject& Group(engine::GameObject& parent, std::string name, Vector2 position = {}) {
    auto& group = parent.engine().CreateObject(std::move(name), &parent);
    group.rectTransform().anchoredPosition = position;
    return group;
}

// A plain label for numbers and developer text, which no string table holds.
engine::Text& PlainText(engine::GameObject& parent, std::string name, std::string text,
                        Vector2 position, Vector2 size, float fontSize) {
    auto& object = parent.engine().CreateObject(std::move(name), &parent);
    object.rectTransform().anchoredPosition = position;
    object.rectTransform().sizeDelta = size;
    auto& label = object.AddComponent<engine::Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.raycastTarget = false;
    return label;
}

void BuildLightColumns(engine::GameObject& canvas, HotAndColdController& controller) {
    // The template of one bar: its off, red, green and blue pictures, in that order.
    auto& bar = Group(canvas, "lightBarTemplate");
    bar.rectTransform().sizeDelta = kLightBarSize;
    for (const char* colour : {"Off", "Red", "Green", "Blue"})
        Picture(bar, colour, Sprite(std::string("BallGames_LightBar_") + colour), {0, 0},
                kLightBarSize);
    bar.SetActive(false);
    controller.lightBarTemplate = bar.weak();

    // The ten bars stand centred in their column.
    const float firstBar = -HotAndColdController::LIGHT_BAR_STEP * 4.5f;
    for (const bool left : {true, false}) {
        const float x = left ? -kColumnX : kColumnX;
        auto& column = Picture(canvas, left ? "leftLightColumn" : "rightLightColumn",
                               Sprite("BallGames_LightColumn"), {x, 0}, kColumnSize);
        auto& bars = Group(column.gameObject(), left ? "leftLightBarsParent" : "rightLightBarsParent",
                           {0, firstBar});
        (left ? controller.leftLightBarsParent : controller.rightLightBarsParent) = bars.weak();
    }
}

// Two bolts along a wire's cables, in the wire's own units (the picture's middle at 0, 0).
void AddBolts(engine::GameObject& effects, bool left) {
    const float s = left ? 1.0f : -1.0f;
    const std::vector<std::vector<Vector2>> bolts = {
        {{-100 * s, 4}, {-50 * s, 8}, {0, 2}, {50 * s, 6}, {100 * s, 4}},
        {{-96 * s, -20}, {-44 * s, -30}, {0, -48}, {44 * s, -30}, {96 * s, -20}},
    };
    for (std::size_t i = 0; i < bolts.size(); ++i) {
        auto& bolt = effects.engine().CreateObject("bolt" + std::to_string(i), &effects);
        bolt.AddComponent<engine::LightningPath>().points = bolts[i];
    }
}

void BuildWires(engine::GameObject& canvas, HotAndColdController& controller) {
    Picture(canvas, "leftWire", Sprite("BallGames_WireLeft"), {-kWireX, 0}, kWireSize);
    Picture(canvas, "rightWire", Sprite("BallGames_WireRight"), {kWireX, 0}, kWireSize);
    // The result flashes both wires; an answer flashes its own (hot left, cold right).
    auto& effects = Group(canvas, "electricityEffects");
    auto& hot = Group(effects, "hotWireElectricityEffects", {-kWireX, 0});
    AddBolts(hot, true);
    auto& cold = Group(effects, "coldWireElectricityEffects", {kWireX, 0});
    AddBolts(cold, false);
    hot.SetActive(false);
    cold.SetActive(false);
    effects.SetActive(false);
    controller.electricityEffects = effects.weak();
    controller.hotWireElectricityEffects = hot.weak();
    controller.coldWireElectricityEffects = cold.weak();
}

void BuildCenterScreen(engine::GameObject& canvas, HotAndColdController& controller) {
    auto& frame = Picture(canvas, "centerFrame", Sprite("BallGames_CenterFrame"), kFramePosition,
                          kFrameSize);
    auto& images = Group(frame.gameObject(), "centerImages");
    for (const char* name : kCenterImages) {
        auto& image = Picture(images, name, CenterSprite(name), {0, 0}, kCenterImageSize);
        image.gameObject().SetActive(false);
        controller.centerImages.push_back(image.gameObject().weak());
    }
}

void BuildClock(engine::GameObject& canvas, HotAndColdController& controller) {
    auto& clock =
        Picture(canvas, "timer", Sprite("BallGames_ClockPanel"), kClockPosition, kClockSize);
    auto& plate = clock.gameObject();
    auto& minutes = PlainText(plate, "minutesToPlayGO", "2", {-150, 0}, {90, 110}, 96);
    PlainText(plate, "colon", ":", {-90, 4}, {30, 110}, 96);
    auto& seconds = PlainText(plate, "secondsToPlayGO", "00", {-10, 0}, {130, 110}, 96);
    PlainText(plate, "dot", ".", {70, -4}, {30, 110}, 96);
    auto& hundredths = PlainText(plate, "fractionToPlayGO", "00", {150, 0}, {130, 110}, 96);
    plate.SetActive(false);
    controller.timer = plate.weak();
    controller.minutesToPlayGO = engine::Weak<engine::Text>(&minutes, minutes.lifeToken());
    controller.secondsToPlayGO = engine::Weak<engine::Text>(&seconds, seconds.lifeToken());
    controller.fractionToPlayGO = engine::Weak<engine::Text>(&hundredths, hundredths.lifeToken());
}

void BuildAnswerButtons(engine::GameObject& canvas, HotAndColdController& controller,
                        Handle handle) {
    auto& hot = SceneKit::Button(
        canvas, "OnHotButtonClicked", Sprite("HotAndCold_HotButton"),
        {-kAnswerButtonPosition.x, kAnswerButtonPosition.y}, kAnswerButtonSize,
        Call(handle, [](HotAndColdController& c) { c.OnHotButtonClicked(); }));
    SceneKit::Label(hot.gameObject(), "Label", "HOT_AND_COLD_HOT", kAnswerLabelPosition,
                    kAnswerLabelSize, 48);
    auto& cold = SceneKit::Button(
        canvas, "OnColdButtonClicked", Sprite("HotAndCold_ColdButton"), kAnswerButtonPosition,
        kAnswerButtonSize, Call(handle, [](HotAndColdController& c) { c.OnColdButtonClicked(); }));
    SceneKit::Label(cold.gameObject(), "Label", "HOT_AND_COLD_COLD", kAnswerLabelPosition,
                    kAnswerLabelSize, 48);
    controller.hotButton = engine::Weak<engine::Button>(&hot, hot.lifeToken());
    controller.coldButton = engine::Weak<engine::Button>(&cold, cold.lifeToken());
}

void BuildGameButtons(engine::GameObject& canvas, HotAndColdController& controller,
                      Handle handle) {
    auto& start = SceneKit::Button(
        canvas, "OnStartButtonPressed", Sprite("BallGames_StartButton"), kGameButtonPosition,
        kGameButtonSize, Call(handle, [](HotAndColdController& c) { c.OnStartButtonPressed(); }));
    SceneKit::Label(start.gameObject(), "Label", "BALL_GAMES_START", {0, 6}, {320, 110}, 64);
    start.gameObject().SetActive(false);
    controller.startButton = start.gameObject().weak();

    auto& again = SceneKit::Button(
        canvas, "OnPlayAgainButtonClicked", Sprite("BallGames_PlayAgainButton"),
        kGameButtonPosition, kGameButtonSize,
        Call(handle, [](HotAndColdController& c) { c.OnPlayAgainButtonClicked(); }));
    // Clear of the circular arrow at the button's left end.
    SceneKit::Label(again.gameObject(), "Label", "BALL_GAMES_PLAY_AGAIN", {40, 6}, {270, 110},
                    56);
    again.gameObject().SetActive(false);
    controller.playAgainButton = again.gameObject().weak();

    SceneKit::Button(canvas, "OnBackButtonClicked", Sprite("BallGames_BackButton"),
                     kBackButtonPosition, kBackButtonSize,
                     Call(handle, [](HotAndColdController& c) { c.OnBackButtonClicked(); }));
}

void BuildInstructions(engine::GameObject& canvas, HotAndColdController& controller,
                       Handle handle) {
    auto& popup = SceneKit::Panel(canvas, "instructionsPopup");
    popup.AddComponent<engine::Image>().color = kShade;
    auto& window =
        Picture(popup, "Window", Sprite("BallGames_InstructionsPanel"), {0, 0}, {1300, 820})
            .gameObject();
    SceneKit::Label(window, "Title", "HOT_AND_COLD_TITLE", {0, 322}, {1000, 110}, 72);
    Picture(window, "Picture", Sprite("BallGames_InstructionsPicture_HotAndCold"), {-340, -40},
            {520, 400});
    SceneKit::Label(window, "Text", "HOT_AND_COLD_INSTRUCTIONS", {270, -40}, {620, 560}, 36);
    SceneKit::Button(
        window, "OnCloseInstructionsButtonClicked", Sprite("BallGames_CloseButton"), {560, 320},
        {120, 120},
        Call(handle, [](HotAndColdController& c) { c.OnCloseInstructionsButtonClicked(); }));
    popup.SetActive(false);
    controller.instructionsPopup = popup.weak();
}

// The developer's window: the game's state as text and buttons that fake what the toy sees.
void BuildDebugWindow(engine::GameObject& canvas, Handle handle) {
    auto& window =
        Picture(canvas, "debugWindow", Sprite("BallGames_DebugWindow"), {0, 0}, {700, 900})
            .gameObject();
    window.SetTag(FindTheBallLogic::DEBUG_WINDOW_TAG);
    auto& text = PlainText(window, "debugText", "", {0, 130}, {640, 600}, 26);
    text.alignment = engine::Text::Alignment::UpperLeft;
    struct Fake {
        const char* name;
        const char* label;
        void (HotAndColdController::*call)();
    };
    const Fake fakes[] = {
        {"OnFake_IR_LEFT", "IR LEFT", &HotAndColdController::OnFake_IR_LEFT},
        {"OnFake_IR_CENTER", "IR CENTER", &HotAndColdController::OnFake_IR_CENTER},
        {"OnFake_IR_RIGHT", "IR RIGHT", &HotAndColdController::OnFake_IR_RIGHT},
        {"OnFake_IR_NONE", "IR NONE", &HotAndColdController::OnFake_IR_NONE},
        {"OnFake_Collision", "COLLISION", &HotAndColdController::OnFake_Collision},
    };
    for (int i = 0; i < 5; ++i) {
        const auto call = fakes[i].call;
        const Vector2 at{static_cast<float>(i % 3 - 1) * 230.0f, -250.0f - (i / 3) * 95.0f};
        auto& button = SceneKit::Button(window, fakes[i].name, Sprite("BallGames_DebugButton"), at,
                                        {220, 80},
                                        Call(handle, [call](HotAndColdController& c) { (c.*call)(); }));
        PlainText(button.gameObject(), "Label", fakes[i].label, {0, 0}, {200, 60}, 28);
    }
    window.SetActive(false);
}

}  // namespace

void BuildHotAndColdScene(engine::Engine& engine) {
    // First, so the state keeper exists before anything else of the scene wakes.
    engine.CreateObject("Loader").AddComponent<Loader>();
    // The scene's ball logic: the shared flags of the game live in it.
    auto& logic = engine.CreateObject("HotAndColdLogic").AddComponent<HotAndColdLogic>();
    auto& controller =
        engine.CreateObject("HotAndColdController").AddComponent<HotAndColdController>();
    controller.hotandcoldlogic = engine::Weak<HotAndColdLogic>(&logic, logic.lifeToken());
    const Handle handle(&controller, controller.lifeToken());

    auto& canvas = SceneKit::Canvas(engine, "HotAndColdCanvas");
    Picture(canvas, "Background", Sprite("BallGames_Background"), {0, 0}, kReferenceLayout)
        .gameObject()
        .rectTransform()
        .Stretch();
    BuildLightColumns(canvas, controller);
    BuildWires(canvas, controller);
    BuildCenterScreen(canvas, controller);
    BuildClock(canvas, controller);
    BuildAnswerButtons(canvas, controller, handle);
    BuildGameButtons(canvas, controller, handle);
    BuildDebugWindow(canvas, handle);
    BuildInstructions(canvas, controller, handle);
}

}  // namespace kelvan
