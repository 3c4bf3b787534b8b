#include "underhood/UnderTheHoodScene.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/Loader.h"
#include "app/PopupLayout.h"
#include "app/SceneKit.h"
#include "drive/DirectionController.h"
#include "drive/GuardModeButtonController.h"
#include "drive/SpeedPanelController.h"
#include "drive/SqueakMeterController.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "toylink/BatteryLevelController.h"
#include "toylink/BatteryLevelController_TopLine.h"
#include "toylink/BluetoothStatusController.h"
#include "ui/SlideIntoPosition.h"
#include "underhood/ProjectedRotation.h"
#include "underhood/StatIconController.h"
#include "underhood/ToyStatPanelController.h"
#include "underhood/UnderTheHoodController.h"

namespace kelvan {

namespace {

using engine::Vector2;

constexpr float kSlideSeconds = 0.875f;
constexpr Vector2 kReferenceLayout{1920, 1080};
constexpr engine::Color kShade{0, 0, 0, 0.65f};
constexpr engine::Color kBarColor{124 / 255.0f, 242 / 255.0f, 90 / 255.0f, 1};
constexpr int kBatterySegments = 5;
constexpr int kGaugeLights = 8;

std::string Sprite(const std::string& name) {
    return std::string(UnderTheHoodController::SPRITE_FOLDER) + "UnderTheHood_" + name;
}

template <typename T, typename F>
std::function<void()> Call(engine::Weak<T> target, F handler) {
    return [target, handler] {
        if (T* t = target.get()) handler(*t);
    };
}

template <typename T>
engine::Weak<T> WeakOf(T& component) {
    return engine::Weak<T>(&component, component.lifeToken());
}

// A picture that only shows: it never takes the pointer from what lies under it.
engine::Image& Picture(engine::GameObject& parent, std::string name, std::string sprite,
                       Vector2 position, Vector2 size) {
    auto& image = SceneKit::Image(parent, std::move(name), std::move(sprite), position, size);
    image.raycastTarget = false;
    return image;
}

// A flat block of colour, for bars and lights the widgets tint or stretch.
engine::Image& Block(engine::GameObject& parent, std::string name, Vector2 position, Vector2 size,
                     engine::Color color) {
    auto& image = Picture(parent, std::move(name), {}, position, size);
    image.color = color;
    return image;
}

// A label whose text the widgets write (digits), in the language's plain font.
engine::Text& ValueLabel(engine::GameObject& parent, std::string name, Vector2 position,
                         Vector2 size, float fontSize) {
    auto& object = parent.engine().CreateObject(std::move(name), &parent);
    object.rectTransform().anchoredPosition = position;
    object.rectTransform().sizeDelta = size;
    auto& text = object.AddComponent<engine::Text>();
    text.text = "0";
    text.richText = false;
    text.fontSize = fontSize;
    text.raycastTarget = false;
    const LocalizationManager* strings = LocalizationManager::Instance();
    text.font = strings ? strings->GetCurrentPlainTextFont()
                        : std::string(LocalizationManager::PLAIN_TEXT_FONT);
    return text;
}

void Slides(engine::GameObject& object, Vector2 offset) {
    auto& slide = object.AddComponent<SlideIntoPosition>();
    slide.isUsingPositionOffsetInsteadOfAbsolute = true;
    slide.startingPositionOffset = offset;
    slide.durationInSecSlidingOnScreen = kSlideSeconds;
    slide.durationInSecSlidingOffScreen = kSlideSeconds;
}

engine::GameObject& Plate(engine::GameObject& parent, std::string name, std::string sprite,
                          Vector2 position, Vector2 size, Vector2 slideFrom) {
    auto& plate = Picture(parent, std::move(name), Sprite(sprite), position, size).gameObject();
    Slides(plate, slideFrom);
    return plate;
}

StatIconController& StatIcon(engine::GameObject& parent, const std::string& name,
                             const std::string& art, const std::string& labelKey,
                             Vector2 position) {
    auto& icon = parent.engine().CreateObject(name, &parent);
    icon.rectTransform().anchoredPosition = position;
    icon.rectTransform().sizeDelta = {170, 230};
    auto& on = Picture(icon, "on", Sprite(art + "_On"), {0, 30}, {160, 160});
    auto& off = Picture(icon, "off", Sprite(art + "_Off"), {0, 30}, {160, 160});
    SceneKit::Label(icon, "Label", labelKey, {0, -85}, {200, 50}, 34);
    auto& controller = icon.AddComponent<StatIconController>();
    controller.onImage = on.gameObject().weak();
    controller.offImage = off.gameObject().weak();
    controller.SetOff();
    return controller;
}

void BuildStatusPanel(engine::GameObject& canvas) {
    auto& plate = Plate(canvas, "toyStatPanel", "StatusPlate", {-560, -40}, {660, 860}, {-1300, 0});
    auto& panel = plate.AddComponent<ToyStatPanelController>();
    const engine::Weak<ToyStatPanelController> handle = WeakOf(panel);
    SceneKit::Label(plate, "Head", "UNDERHOOD_STATUS", {0, 370}, {560, 70}, 48);

    panel.dockedIconController =
        WeakOf(StatIcon(plate, "dockedIcon", "Docked", "UNDERHOOD_DOCKED", {-200, 210}));
    panel.chaseIconController =
        WeakOf(StatIcon(plate, "chaseIcon", "Chase", "UNDERHOOD_CHASE", {0, 210}));
    panel.alarmIconController =
        WeakOf(StatIcon(plate, "alarmIcon", "Alarm", "UNDERHOOD_ALARM", {200, 210}));

    auto& guard = SceneKit::Button(
        plate, "OnTriggerGuardModeButtonPressed", {}, {0, -90}, {280, 280},
        Call(handle, [](ToyStatPanelController& p) { p.OnTriggerGuardModeButtonPressed(); }));
    guard.gameObject().GetComponent<engine::Image>()->color = engine::Color::Clear();
    auto& neutral = Picture(guard.gameObject(), "neutralButton", Sprite("GuardButton_Neutral"),
                            {0, 0}, {280, 280});
    auto& on =
        Picture(guard.gameObject(), "onButton", Sprite("GuardButton_On"), {0, 0}, {280, 280});
    on.gameObject().SetActive(false);
    auto& widget = guard.gameObject().AddComponent<GuardModeButtonController>();
    widget.onButton = WeakOf(on);
    widget.neutralButton = WeakOf(neutral);
    panel.guardModeController = WeakOf(widget);
    auto& line = Picture(plate, "electricityLine", Sprite("ElectricityLine"), {0, -90}, {560, 160});
    line.gameObject().SetActive(false);
    panel.electricityLine = line.gameObject().weak();
    SceneKit::Label(plate, "GuardLabel", "UNDERHOOD_GUARD_MODE", {0, -260}, {560, 56}, 40);

    auto& exit = SceneKit::Button(
        plate, "OnExitGuardModeButtonPressed", Sprite("PillButton"), {-70, -350}, {300, 100},
        Call(handle, [](ToyStatPanelController& p) { p.OnExitGuardModeButtonPressed(); }));
    SceneKit::Label(exit.gameObject(), "Label", "UNDERHOOD_GUARD_STOP", {0, 4}, {260, 70}, 36);
    SceneKit::AddTooltip(
        SceneKit::Button(
            plate, "OnRequestButtonStateButtonPressed", Sprite("RefreshButton"), {170, -350},
            {100, 100},
            Call(handle, [](ToyStatPanelController& p) { p.OnRequestButtonStateButtonPressed(); }))
            .gameObject(),
        "TOOLTIP_REFRESH_BUTTONS");
}

void BuildBatteryPanel(engine::GameObject& canvas, UnderTheHoodController& controller) {
    // Low enough to leave the help button of the top bar clear on wide and 4:3 screens.
    auto& plate = Plate(canvas, "batteryPanel", "BatteryPlate", {380, 280}, {1080, 260}, {1400, 0});
    SceneKit::Label(plate, "Head", "UNDERHOOD_BATTERY", {-300, 80}, {400, 60}, 42);

    auto& icon = Picture(plate, "batteryIcon", Sprite("Battery_00"), {-400, -30}, {180, 90});
    auto& topLine = icon.gameObject().AddComponent<BatteryLevelController_TopLine>();
    for (int i = 0; i < BatteryLevelController_TopLine::NUM_BATTERY_LEVELS; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Battery_%02d", i);
        topLine.batteryImages.push_back(Sprite(name));
    }

    auto& bar =
        Picture(plate, "batteryBar", Sprite("BatteryBarFrame"), {20, -30}, {520, 100}).gameObject();
    std::vector<engine::GameObject*> fills;
    for (int i = 0; i < kBatterySegments; ++i)
        fills.push_back(
            &Block(bar, "fill" + std::to_string(i), {-188.0f + 94.0f * i, 0}, {82, 60}, kBarColor)
                 .gameObject());
    auto& battery = bar.AddComponent<BatteryLevelController>();
    battery.SetFills(fills);
    controller.batteryLevelController = WeakOf(battery);

    auto& link = plate.engine().CreateObject("connectionIndicator", &plate);
    link.rectTransform().anchoredPosition = {400, 0};
    link.rectTransform().sizeDelta = {200, 200};
    auto& linkOn = Picture(link, "onGO", Sprite("Link_On"), {0, 10}, {120, 120});
    auto& linkOff = Picture(link, "offGO", Sprite("Link_Off"), {0, 10}, {120, 120});
    SceneKit::Label(link, "Label", "UNDERHOOD_LINK", {0, -80}, {220, 46}, 32);
    link.AddComponent<BluetoothStatusController>().SetIndicators(&linkOn.gameObject(),
                                                                 &linkOff.gameObject());
}

void BuildSqueakMeter(engine::GameObject& canvas, UnderTheHoodController& controller) {
    auto& plate =
        Plate(canvas, "squeakMeterPanel", "GaugePlate", {10, -180}, {340, 560}, {0, -1200});
    SceneKit::Label(plate, "Head", "UNDERHOOD_SQUEAK", {0, 220}, {300, 60}, 38);
    auto& meter = plate.AddComponent<SqueakMeterController>();
    const engine::Weak<SqueakMeterController> handle = WeakOf(meter);

    auto& frame = SceneKit::Button(
        plate, "OnMeterButtonPressed", Sprite("SqueakMeterFrame"), {0, 120}, {300, 80},
        Call(handle, [](SqueakMeterController& m) { m.OnMeterButtonPressed(); }));
    auto& fill = Block(frame.gameObject(), "fillRectTranform", {-130, 0}, {0, 44}, kBarColor);
    auto& rect = fill.gameObject().rectTransform();
    rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
    rect.pivot = {0, 0.5f};
    meter.fillRectTranform = fill.gameObject().weak();

    Picture(plate, "oilCanEmpty", Sprite("OilCan_Empty"), {0, -90}, {220, 220});
    auto& can =
        SceneKit::Button(plate, "OnRepairButtonPressed", Sprite("OilCan"), {0, -90}, {220, 220},
                         Call(handle, [](SqueakMeterController& m) { m.OnRepairButtonPressed(); }));
    auto& canImage = *can.gameObject().GetComponent<engine::Image>();
    canImage.type = engine::Image::Type::Filled;
    canImage.fillMethod = engine::Image::FillMethod::Vertical;
    meter.fillButton = WeakOf(canImage);
    meter.squeakyButton = WeakOf(can);
    SceneKit::Label(plate, "CanLabel", "UNDERHOOD_OIL_CAN", {0, -235}, {300, 50}, 32);
    controller.squeakMeterController = handle;
}

void BuildSpeedGauge(engine::GameObject& canvas) {
    auto& plate = Plate(canvas, "speedPanel", "GaugePlate", {380, -180}, {340, 560}, {0, -1200});
    SceneKit::Label(plate, "Head", "UNDERHOOD_SPEED", {0, 220}, {300, 60}, 38);
    auto& gauge = plate.AddComponent<SpeedPanelController>();
    Picture(plate, "dial", Sprite("SpeedDial"), {0, 40}, {300, 300});
    for (int i = 0; i < kGaugeLights; ++i) {
        const float x = -105.0f + 30.0f * i;
        auto& light =
            Picture(plate, "light" + std::to_string(i), Sprite("Light"), {x, -150}, {24, 24});
        gauge.lights.push_back(light.gameObject().weak());
    }
    // The gauge turns this holder; the needle drawn on the dial follows where its tip points.
    auto& holder = plate.engine().CreateObject("pointerTransform", &plate);
    holder.rectTransform().anchoredPosition = {0, 40};
    gauge.pointerTransform = holder.weak();
    auto& needle = Picture(plate, "needle", Sprite("Needle"), {0, 40}, {36, 250});
    auto& follow = needle.gameObject().AddComponent<ProjectedRotation>();
    follow.source = holder.weak();
    follow.seen = ProjectedRotation::Seen::FromFront;

    const char* names[] = {"speed2", "speed1", "speed0"};
    engine::Weak<engine::Text>* fields[] = {&gauge.speed2, &gauge.speed1, &gauge.speed0};
    for (int i = 0; i < 3; ++i) {
        auto& digit = ValueLabel(plate, names[i], {-44.0f + 44.0f * i, -220}, {44, 64}, 48);
        *fields[i] = WeakOf(digit);
    }
}

void BuildHeadingGauge(engine::GameObject& canvas) {
    auto& plate = Plate(canvas, "headingPanel", "GaugePlate", {750, -180}, {340, 560}, {0, -1200});
    SceneKit::Label(plate, "Head", "UNDERHOOD_HEADING", {0, 220}, {300, 60}, 38);
    auto& gauge = plate.AddComponent<DirectionController>();
    Picture(plate, "compass", Sprite("Compass"), {0, 0}, {300, 300});
    auto& holder = plate.engine().CreateObject("kelvaneTransform", &plate);
    gauge.kelvaneTransform = holder.weak();
    auto& model = Picture(plate, "toyFromAbove", Sprite("ToyFromAbove"), {0, 0}, {120, 160});
    auto& follow = model.gameObject().AddComponent<ProjectedRotation>();
    follow.source = holder.weak();
    follow.seen = ProjectedRotation::Seen::FromAbove;
    // The model's resting turn faces the toy's nose up the compass.
    follow.offsetDegrees = ProjectedRotation::SeenAngle({0, 0, 0}, follow.seen) -
                           ProjectedRotation::SeenAngle(gauge.targetRotation, follow.seen);
}

void BuildInstructions(engine::GameObject& canvas, UnderTheHoodController& controller) {
    const engine::Weak<UnderTheHoodController> handle = WeakOf(controller);
    auto& instructions = SceneKit::Panel(canvas, "instructions");
    instructions.AddComponent<engine::Image>().color = kShade;
    Picture(instructions, "Window", Sprite("InstructionsPanel"), {0, 0}, {1280, 820});
    SceneKit::Label(instructions, "Head", "UNDERHOOD_INSTRUCTIONS_HEAD", {0, 300}, {1100, 110}, 64);
    PopupKit::ReadableFace(SceneKit::Label(instructions, "Text", "UNDERHOOD_INSTRUCTIONS_TEXT",
                                           {120, 30}, {860, 380}, 40));
    Picture(instructions, "Hint", Sprite("OilCan"), {-440, 40}, {220, 220});
    auto& close = SceneKit::Button(
        instructions, "OnCloseInstructionsButtonClicked", Sprite("CloseButton"), {0, -300},
        {360, 120},
        Call(handle, [](UnderTheHoodController& c) { c.OnCloseInstructionsButtonClicked(); }));
    SceneKit::Label(close.gameObject(), "Label", "BUTTON_OK", {0, 0}, {320, 100}, 52);
    instructions.SetActive(false);
    controller.instructions = instructions.weak();
}

}  // namespace

void BuildUnderTheHoodScene(engine::Engine& engine) {
    // First, so the state keeper exists before anything else of the scene wakes.
    engine.CreateObject("Loader").AddComponent<Loader>();
    auto& controller =
        engine.CreateObject("UnderTheHoodController").AddComponent<UnderTheHoodController>();
    const engine::Weak<UnderTheHoodController> handle = WeakOf(controller);

    auto& canvas = SceneKit::Canvas(engine, "UnderTheHoodCanvas");
    Picture(canvas, "Background", Sprite("Background"), {0, 0}, kReferenceLayout)
        .gameObject()
        .rectTransform()
        .Stretch();

    auto& top = engine.CreateObject("topBar", &canvas);
    top.rectTransform().Stretch();
    Slides(top, {0, 300});
    SceneKit::AddTooltip(
        SceneKit::Button(top, "OnBackButtonClicked", Sprite("BackButton"), {-860, 480}, {140, 120},
                         Call(handle, [](UnderTheHoodController& c) { c.OnBackButtonClicked(); }))
            .gameObject(),
        "TOOLTIP_BACK");
    SceneKit::AddTooltip(
        SceneKit::Button(top, "OnHelpButtonClicked", Sprite("HelpButton"), {860, 480}, {120, 120},
                         Call(handle, [](UnderTheHoodController& c) { c.OnHelpButtonClicked(); }))
            .gameObject(),
        "TOOLTIP_HELP");
    SceneKit::Label(top, "Title", "UNDERHOOD_TITLE", {0, 475}, {900, 100}, 72);

    BuildStatusPanel(canvas);
    BuildBatteryPanel(canvas, controller);
    BuildSqueakMeter(canvas, controller);
    BuildSpeedGauge(canvas);
    BuildHeadingGauge(canvas);
    BuildInstructions(canvas, controller);
}

}  // namespace kelvan
