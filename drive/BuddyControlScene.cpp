#include "drive/BuddyControlScene.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "app/Constants.h"
#include "app/Loader.h"
#include "app/PopupLayout.h"
#include "app/SceneKit.h"
#include "app/ToyStatusIcons.h"
#include "drive/BuddyControlAspectRatioCompensation.h"
#include "drive/BuddyControlController.h"
#include "drive/BuddyControlJoystickTrailControllers.h"
#include "drive/DrivingControlsController.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/LightningPath.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/SlideIntoPosition.h"

namespace kelvan {

namespace {

using engine::Vector2;
using Handle = engine::Weak<BuddyControlController>;

// A stick sampled at the toy's comfortable command rate (20 Hz) feels direct.
constexpr float kMsecBetweenBLEUpdates = Constants::MSEC_BETWEEN_BLE_UPDATES;
// The glow dot then laps the ring once a second.
constexpr float kMsecBetweenGlowUpdates = 50.0f;

constexpr float kSlideSeconds = BuddyControlController::SEC_TO_COMPLETE_SLIDING;
constexpr Vector2 kJoystickSize{520, 520};
constexpr float kJoystickReach = 150.0f;
constexpr Vector2 kJoystickAnchorOffset{420, 380};
constexpr Vector2 kPanelPosition{-640, -80};
constexpr Vector2 kPanelSize{520, 740};
constexpr Vector2 kReferenceLayout{1920, 1080};
// In the top row, from the logo area's corner (see below), clear of the tabs and the top buttons.
constexpr engine::Vector3 kLogoRightHandPosition{800, 975, 0};
constexpr float kLogoSlideHeight = 640;
// The logo area's width on a screen of width w is this less w/2; the logo's corner offset then
// puts it at (panel's inner edge + stick's inner edge) / 2 from the centre.
constexpr float kLogoAreaWidthOnNoScreen = 2 * kLogoRightHandPosition.x -
                                           (kPanelPosition.x + kPanelSize.x / 2) +
                                           kJoystickAnchorOffset.x + kJoystickSize.x / 2;
// From the point a quarter of the screen's width in from its stick side, which moves half as
// far as the stick when the screen widens: this puts the badge at the middle of the gap between
// the panel's and the stick's inner edges, under the logo, on every screen width.
constexpr Vector2 kActingBadgeAnchor{0.75f, 0.5f};
constexpr Vector2 kActingBadgePosition{
    (kPanelPosition.x + kPanelSize.x / 2 - kJoystickAnchorOffset.x - kJoystickSize.x / 2) / 2, 180};
// Narrower than the gap on a 4:3 screen, its narrowest.
constexpr Vector2 kActingBadgeSize{400, 90};
// On the turbo button's upper right rim.
constexpr Vector2 kTurboLampPosition{70, 70};
constexpr Vector2 kToyStatusPosition{540, 480};
constexpr Vector2 kTurboLabelSize{220, 70};
constexpr engine::Color kShade{0, 0, 0, 0.65f};
constexpr Vector2 kTabSize{150, 110};
// Just under a tab, on the panel window's rim.
constexpr Vector2 kTabLabelPosition{0, -kTabSize.y / 2 - 14};
constexpr Vector2 kTabLabelSize{166, 36};
constexpr float kSmallLabelFontSize = 28;
constexpr Vector2 kHandsPosition{-240, -440};
constexpr float kHandsSpacing = 120;
constexpr Vector2 kHandSize{110, 130};
// Over the pair of hands; it names the pair, so it stays put when the hands swap sides.
constexpr Vector2 kHandsLabelPosition{kHandsPosition.x, kHandsPosition.y + kHandSize.y / 2 + 22};
constexpr Vector2 kHandsLabelSize{300, 40};

std::string Sprite(const std::string& name) {
    return std::string(BuddyControlController::SPRITE_FOLDER) + name;
}

template <typename F>
std::function<void()> Call(Handle controller, F handler) {
    return [controller, handler] {
        if (BuddyControlController* drive = controller.get()) handler(*drive);
    };
}

engine::GameObject& Group(engine::GameObject& parent, std::string name) {
    auto& group = parent.engine().CreateObject(std::move(name), &parent);
    group.rectTransform().Stretch();
    return group;
}

SlideIntoPosition& Slides(engine::GameObject& object, Vector2 offset) {
    auto& slide = object.AddComponent<SlideIntoPosition>();
    slide.isUsingPositionOffsetInsteadOfAbsolute = true;
    slide.startingPositionOffset = offset;
    slide.durationInSecSlidingOnScreen = kSlideSeconds;
    slide.durationInSecSlidingOffScreen = kSlideSeconds;
    return slide;
}

// An image that shows only: it never takes the pointer from what lies under it.
engine::Image& Picture(engine::GameObject& parent, std::string name, std::string sprite,
                       Vector2 position, Vector2 size) {
    auto& image = SceneKit::Image(parent, std::move(name), std::move(sprite), position, size);
    image.raycastTarget = false;
    return image;
}

// A transparent cover that takes every press over its area.
engine::GameObject& Blocker(engine::GameObject& parent, std::string name) {
    auto& blocker = SceneKit::Panel(parent, std::move(name));
    blocker.AddComponent<engine::Image>().color = engine::Color::Clear();
    return blocker;
}

// A scrolling panel with its rows' parent at "Scroll View/Viewport/Content".
engine::GameObject& SequencePanel(engine::GameObject& parent, std::string name,
                                  engine::GameObject*& content) {
    auto& window = SceneKit::Image(parent, std::move(name), Sprite("BuddyControl_PanelWindow"),
                                   kPanelPosition, kPanelSize)
                       .gameObject();
    engine::Engine& engine = parent.engine();
    auto& scrollView = engine.CreateObject("Scroll View", &window);
    scrollView.rectTransform().Stretch();
    scrollView.rectTransform().sizeDelta = {-40, -60};
    auto& viewport = engine.CreateObject("Viewport", &scrollView);
    viewport.rectTransform().Stretch();
    // Clear, but it takes the drags that go between the rows.
    viewport.AddComponent<engine::Image>().color = engine::Color::Clear();
    auto& rows = engine.CreateObject("Content", &viewport);
    auto& rect = rows.rectTransform();
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.5f, 1};
    rect.sizeDelta = {0, 0};
    auto& scroll = scrollView.AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    scroll.SetContent(&rows);
    content = &rows;
    return window;
}

void BuildJoystick(engine::GameObject& canvas, BuddyControlController& controller) {
    engine::Engine& engine = canvas.engine();
    auto& group = Group(canvas, "joystickParent");
    Slides(group, {900, 0});
    controller.joystickParent = group.weak();

    auto& object = engine.CreateObject("joystick", &group);
    object.rectTransform().sizeDelta = kJoystickSize;
    auto& stick = object.AddComponent<engine::Joystick>();
    stick.handleRange = kJoystickReach;
    stick.anchorOffset = kJoystickAnchorOffset;
    controller.joystick = engine::Weak<engine::Joystick>(&stick, stick.lifeToken());

    // The base takes the touch; everything drawn over it only shows.
    auto& base = SceneKit::Image(object, "joystickBase_NormalMode",
                                 Sprite("BuddyControl_JoystickBase"), {0, 0}, kJoystickSize);
    // The turbo base stands in for the normal one, touch included.
    auto& turboBase =
        SceneKit::Image(object, "joystickBase_TurboMode", Sprite("BuddyControl_JoystickBase_Turbo"),
                        {0, 0}, kJoystickSize);
    turboBase.gameObject().SetActive(false);
    controller.joystickBase_NormalMode = engine::Weak<engine::Image>(&base, base.lifeToken());
    controller.joystickBase_TurboMode =
        engine::Weak<engine::Image>(&turboBase, turboBase.lifeToken());

    auto& ring1 =
        Picture(object, "joystickCircle1", Sprite("BuddyControl_TrailRing1"), {0, 0}, {360, 360});
    auto& ring2 =
        Picture(object, "joystickCircle2", Sprite("BuddyControl_TrailRing2"), {0, 0}, {300, 300});
    controller.joystickCircle1 = engine::Weak<engine::Image>(&ring1, ring1.lifeToken());
    controller.joystickCircle2 = engine::Weak<engine::Image>(&ring2, ring2.lifeToken());

    // The dot's distance grows with the screen's pixel height while the canvas scales its
    // children too; the ring's scale takes the second growth out, so the dot stays on the rim.
    auto& ring = Group(object, "glowRing");
    const float ringScale = BuddyControlController::SCREEN_HEIGHT_REFERENCE /
                            static_cast<float>(std::max(engine.screen().height, 1));
    ring.rectTransform().localScale = {ringScale, ringScale, 1};
    auto& white = Picture(ring, "joystickWhiteGlow", Sprite("BuddyControl_GlowWhite"), {0, 0},
                          Vector2{56, 56} / ringScale);
    auto& green = Picture(ring, "joystickGreenGlow", Sprite("BuddyControl_GlowGreen"), {0, 0},
                          Vector2{72, 72} / ringScale);
    controller.joystickWhiteGlow = white.gameObject().weak();
    controller.joystickGreenGlow = green.gameObject().weak();

    auto& knob = Picture(object, "knob", Sprite("BuddyControl_JoystickKnob"), {0, 0}, {200, 200});
    stick.knob = knob.gameObject().weak();
    ring1.gameObject().AddComponent<BuddyControlJoystickCircle1TrailController>().joystick =
        knob.gameObject().weak();
    ring2.gameObject().AddComponent<BuddyControlJoystickCircle2TrailController>().joystick =
        knob.gameObject().weak();

    auto& hands = Picture(object, "hands", Sprite("BuddyControl_Hands"), {0, -40}, {300, 220});
    hands.gameObject().AddComponent<BuddyControlAspectRatioCompensation_Hands>();
    controller.hands = hands.gameObject().weak();

    // One electricity effect for each side the joystick can sit on.
    for (const bool right : {true, false}) {
        auto& effect = engine.CreateObject(
            right ? "electricityEffects_RightHandMode" : "electricityEffects_LeftHandMode", &group);
        auto& rect = effect.rectTransform();
        rect.anchorMin = rect.anchorMax = {right ? 1.0f : 0.0f, 0};
        rect.anchoredPosition = {right ? -kJoystickAnchorOffset.x : kJoystickAnchorOffset.x,
                                 kJoystickAnchorOffset.y};
        rect.sizeDelta = kJoystickSize;
        for (int i = 0; i < 4; ++i) {
            auto& bolt = engine.CreateObject("bolt" + std::to_string(i), &effect);
            auto& path = bolt.AddComponent<engine::LightningPath>();
            const float sx = (i % 2 == 0) ? 1.0f : -1.0f;
            const float sy = (i < 2) ? 1.0f : -1.0f;
            path.points = {{sx * 120, sy * 120}, {sx * 200, sy * 150}, {sx * 250, sy * 250}};
        }
        effect.SetActive(false);
        (right ? controller.electricityEffects_RightHandMode
               : controller.electricityEffects_LeftHandMode) = effect.weak();
    }
}

void BuildPanels(engine::GameObject& panel, BuddyControlController& controller, Handle handle) {
    engine::GameObject* content = nullptr;
    auto& expressions = SequencePanel(panel, "expressionsWindow", content);
    controller.expressionsWindow = expressions.weak();
    controller.expressionsContent = content->weak();
    auto& impressions = SequencePanel(panel, "impressionsWindow", content);
    controller.impressionsWindow = impressions.weak();
    controller.impressionsContent = content->weak();
    impressions.SetActive(false);
    // The buttons' pictures read the same way in either layout.
    controller.objectImagesThatDontReverse.push_back(controller.expressionsContent);
    controller.objectImagesThatDontReverse.push_back(controller.impressionsContent);

    auto& record = SceneKit::Image(panel, "recordWindow", Sprite("BuddyControl_PanelWindow"),
                                   kPanelPosition, kPanelSize)
                       .gameObject();
    auto& recordLabel =
        SceneKit::Label(record, "RecordLabel", "DRIVE_RECORD_TEXT", {0, 0}, {440, 400}, 44);
    record.SetActive(false);
    controller.recordWindow = record.weak();
    controller.objectImagesThatDontReverse.push_back(recordLabel.gameObject().weak());

    // The three tabs above the panel.
    struct Tab {
        const char* handler;
        const char* sprite;
        const char* label;
        void (BuddyControlController::*call)();
    };
    const Tab tabs[] = {
        {"OnDefaultButtonClicked", "BuddyControl_Tab_Expressions", "DRIVE_TAB_FEELINGS",
         &BuddyControlController::OnDefaultButtonClicked},
        {"OnRecordButtonClicked", "BuddyControl_Tab_Record", "DRIVE_TAB_RECORD",
         &BuddyControlController::OnRecordButtonClicked},
        {"OnImpressionsButtonClicked", "BuddyControl_Tab_Impressions", "DRIVE_TAB_IMPRESSIONS",
         &BuddyControlController::OnImpressionsButtonClicked},
    };
    for (int i = 0; i < 3; ++i) {
        const auto call = tabs[i].call;
        auto& tab = SceneKit::Button(
            panel, tabs[i].handler, Sprite(tabs[i].sprite), {kPanelPosition.x - 170 + i * 170, 360},
            kTabSize, Call(handle, [call](BuddyControlController& c) { (c.*call)(); }));
        // A word under the picture, so a parent reads what the tab opens.
        auto& label = SceneKit::Label(tab.gameObject(), "Label", tabs[i].label, kTabLabelPosition,
                                      kTabLabelSize, kSmallLabelFontSize);
        label.enableAutoSizing = true;
        label.fontSizeMax = kSmallLabelFontSize;
        controller.objectImagesThatDontReverse.push_back(tab.gameObject().weak());
    }
}

void BuildControls(engine::GameObject& panel, BuddyControlController& controller, Handle handle) {
    auto& back = SceneKit::Button(
        panel, "OnBackButtonClicked", Sprite("BuddyControl_BackButton"), {-860, 480}, {120, 100},
        Call(handle, [](BuddyControlController& c) { c.OnBackButtonClicked(); }));
    SceneKit::AddTooltip(back.gameObject(), "TOOLTIP_BACK");
    controller.objectImagesThatDontReverse.push_back(back.gameObject().weak());
    auto& help = SceneKit::Button(
        panel, "OnHelpButtonClicked", Sprite("BuddyControl_HelpButton"), {860, 480}, {100, 100},
        Call(handle, [](BuddyControlController& c) { c.OnHelpButtonClicked(); }));
    SceneKit::AddTooltip(help.gameObject(), "TOOLTIP_HELP");
    controller.objectImagesThatDontReverse.push_back(help.gameObject().weak());
    // Beside the help button: the top row's corner, away from the stick and the panel.
    auto& disconnect = SceneKit::Button(
        panel, "OnDisconnectBLEButtonClicked", Sprite("BuddyControl_DisconnectButton"), {730, 480},
        {100, 100},
        Call(handle, [](BuddyControlController& c) { c.OnDisconnectBLEButtonClicked(); }));
    SceneKit::AddTooltip(disconnect.gameObject(), "TOOLTIP_DISCONNECT");
    controller.objectImagesThatDontReverse.push_back(disconnect.gameObject().weak());
    // Left of the top corner's buttons.
    controller.objectImagesThatDontReverse.push_back(
        ToyStatusIcons(panel, "drive", kToyStatusPosition).weak());

    auto& turbo = SceneKit::Button(
        panel, "turboButton", Sprite("BuddyControl_TurboButton"), {120, -330}, {200, 200},
        Call(handle, [](BuddyControlController& c) { c.OnTurboModeButtonClicked(); }));
    auto& turboLabel =
        SceneKit::Label(turbo.gameObject(), "TurboLabel", "DRIVE_TURBO",
                        BuddyControlController::TURBO_LABEL_POSITION, kTurboLabelSize, 44);
    // Both layouts place the label by the same offset from the button's middle (mirrored in the
    // left-hand one); a pivot that far from the label's own middle cancels it, so the text hangs
    // centred just under the button either way.
    turboLabel.rectTransform().pivot = {
        0.5f + BuddyControlController::TURBO_LABEL_POSITION.x / kTurboLabelSize.x, 1};
    controller.turboButton = turbo.gameObject().weak();
    for (auto [name, sprite, lit] :
         {std::tuple{"turboLampOn", "BuddyControl_TurboLampOn", true},
          std::tuple{"turboLampOff", "BuddyControl_TurboLampOff", false}}) {
        auto& lamp =
            SceneKit::Image(turbo.gameObject(), name, Sprite(sprite), kTurboLampPosition, {64, 64});
        lamp.raycastTarget = false;
        lamp.gameObject().SetActive(!lit);
        (lit ? controller.turboLampOn : controller.turboLampOff) = lamp.gameObject().weak();
    }

    // The hand selector: the two "active" halves carry the buttons.
    auto selector = [&](const char* name, const char* sprite, Vector2 at, bool button) {
        if (button)
            return SceneKit::Button(
                       panel, name, Sprite(sprite), at, kHandSize,
                       Call(handle, [](BuddyControlController& c) { c.ToggleLeftRightHandMode(); }))
                .gameObject()
                .weak();
        return Picture(panel, name, Sprite(sprite), at, kHandSize).gameObject().weak();
    };
    const Vector2 left{kHandsPosition.x - kHandsSpacing / 2, kHandsPosition.y};
    const Vector2 right{kHandsPosition.x + kHandsSpacing / 2, kHandsPosition.y};
    controller.leftHandSelected =
        selector("leftHandSelected", "BuddyControl_HandLeft_Selected", left, false);
    controller.leftHandUnselected =
        selector("leftHandUnselected", "BuddyControl_HandLeft_Unselected", left, true);
    controller.rightHandSelected =
        selector("rightHandSelected", "BuddyControl_HandRight_Selected", right, true);
    controller.rightHandUnselected =
        selector("rightHandUnselected", "BuddyControl_HandRight_Unselected", right, false);
    auto& handsLabel = SceneKit::Label(panel, "handsLabel", "DRIVE_HANDS", kHandsLabelPosition,
                                       kHandsLabelSize, kSmallLabelFontSize);
    handsLabel.enableAutoSizing = true;
    handsLabel.fontSizeMax = kSmallLabelFontSize;
    controller.objectImagesThatDontReverse.push_back(handsLabel.gameObject().weak());
}

void BuildInstructions(engine::GameObject& canvas, BuddyControlController& controller,
                       Handle handle) {
    auto& instructions = SceneKit::Panel(canvas, "instructions");
    instructions.AddComponent<engine::Image>().color = kShade;
    Picture(instructions, "Window", Sprite("BuddyControl_InstructionsPanel"), {0, 0}, {1280, 820});
    SceneKit::Label(instructions, "Head", "DRIVE_INSTRUCTIONS_HEAD", {0, 300}, {1100, 110}, 64);
    PopupKit::ReadableFace(SceneKit::Label(instructions, "Text", "DRIVE_INSTRUCTIONS_TEXT",
                                           {120, 40}, {860, 360}, 42));
    auto& keys = PopupKit::ReadableFace(SceneKit::Label(
        instructions, "KeysHint", "DRIVE_INSTRUCTIONS_KEYS", {0, -185}, {1100, 90}, 32));
    keys.gameObject().SetActive(false);
    Picture(instructions, "Hint", Sprite("BuddyControl_Hands"), {-440, 40}, {260, 190});
    auto& close = SceneKit::Button(
        instructions, "OnCloseInstructionsButtonClicked", Sprite("BuddyControl_CloseButton"),
        {0, -300}, {360, 120},
        Call(handle, [](BuddyControlController& c) { c.OnCloseInstructionsButtonClicked(); }));
    SceneKit::Label(close.gameObject(), "Label", "BUTTON_OK", {0, 0}, {320, 100}, 52);
    instructions.SetActive(false);
    controller.instructions = instructions.weak();
}

}  // namespace

void BuildBuddyControlScene(engine::Engine& engine) {
    // First, so the state keeper exists before anything else of the scene wakes.
    engine.CreateObject("Loader").AddComponent<Loader>();
    // Before the sliding panels, so the layout is in place when they note their places.
    auto& controller =
        engine.CreateObject("BuddyControlController").AddComponent<BuddyControlController>();
    const Handle handle(&controller, controller.lifeToken());
    controller.msecBetweenBLEUpdates = kMsecBetweenBLEUpdates;
    controller.msecBetweenGlowUpdates = kMsecBetweenGlowUpdates;
    controller.moonriseLogoRightHandPosition = kLogoRightHandPosition;

    auto& canvas = SceneKit::Canvas(engine, "BuddyControlCanvas");
    Picture(canvas, "Background", Sprite("BuddyControl_Background"), {0, 0}, kReferenceLayout)
        .gameObject()
        .rectTransform()
        .Stretch();

    auto& reversible = Group(canvas, "reversiblePanel");
    controller.reversiblePanel = reversible.weak();
    auto& panels = Group(reversible, "panels");
    Slides(panels, {-900, 0});
    BuildPanels(panels, controller, handle);
    auto& controls = Group(reversible, "controls");
    Slides(controls, {0, 300});
    BuildControls(controls, controller, handle);

    BuildJoystick(canvas, controller);

    // The logo hangs from a corner of an area centred on the screen, so it mirrors with the
    // layout and keeps its height among the centred controls on every screen shape. The area
    // narrows by half of what the screen widens (its anchors crossed), so the logo follows the
    // middle of the gap between the panel, placed from the centre, and the stick, placed from
    // the edge.
    auto& logoArea = engine.CreateObject("logoArea", &canvas);
    logoArea.rectTransform().anchorMin = {0.75f, 0.5f};
    logoArea.rectTransform().anchorMax = {0.25f, 0.5f};
    logoArea.rectTransform().sizeDelta = {kLogoAreaWidthOnNoScreen, kReferenceLayout.y};
    auto& logo = Picture(logoArea, "moonriseLogo", Sprite("BuddyControl_Logo"), {0, 0}, {380, 150});
    // Far enough up to be off a 4:3 screen too, which shows more of the canvas's height: the
    // logo must not hang cut at the top while the instructions are up.
    Slides(logo.gameObject(), {0, kLogoSlideHeight});
    controller.moonriseLogo = logo.gameObject().weak();

    // In the free middle, mirrored with the layout; turned back so that its words read.
    auto& acting = SceneKit::Image(reversible, "actingBadge", Sprite("BuddyControl_ActingBadge"),
                                   kActingBadgePosition, kActingBadgeSize);
    acting.gameObject().rectTransform().anchorMin = kActingBadgeAnchor;
    acting.gameObject().rectTransform().anchorMax = kActingBadgeAnchor;
    acting.raycastTarget = false;
    auto& actingLabel =
        SceneKit::Label(acting.gameObject(), "Label", "DRIVE_BADGE_ACTING", {34, 0}, {280, 72}, 36);
    actingLabel.enableAutoSizing = true;
    actingLabel.fontSizeMax = 36;
    acting.gameObject().SetActive(false);
    controller.actingBadge = acting.gameObject().weak();
    controller.objectImagesThatDontReverse.push_back(controller.actingBadge);

    // Drawn over everything else, so nothing can be pressed until the panels are in.
    controller.DisableJoystick = Blocker(canvas, "DisableJoystick").weak();
    controller.DisableUI = Blocker(canvas, "DisableUI").weak();
    BuildInstructions(canvas, controller, handle);

    auto& keys = engine.CreateObject("DrivingControls").AddComponent<DrivingControlsController>();
    keys.drive = handle;
    if (engine::GameObject* panel = controller.instructions.get())
        if (engine::GameObject* hint = panel->Find("KeysHint")) keys.keysHint = hint->weak();
}

}  // namespace kelvan
