/*
 * Builds the console's whole object tree once, from the top down, and wires it to a single
 * MainMenuTestAppController. Each Build function creates one part of the screen, stores weak
 * references to the widgets the controller later reads or changes, and binds presses and switch
 * changes to controller methods. Control then runs from a widget through a callback to a weak
 * handle and on to the controller, and a callback that outlives the controller does nothing. The
 * controller must therefore exist before the canvas parts are built. Positions are offsets from
 * the parent's centre, with y growing upwards.
 */
#include "console/MainMenuTestAppScene.h"

#include <functional>
#include <string>

#include "app/Loader.h"
#include "app/SceneKit.h"
#include "console/ConsoleKit.h"
#include "console/ConsoleLogView.h"
#include "console/MainMenuTestAppController.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

namespace kelvan {

namespace {

using engine::Vector2;
using Handle = engine::Weak<MainMenuTestAppController>;
using Tone = ConsoleKit::Tone;

// Black at 65 percent, so the console stays faintly visible behind the open keypad.
constexpr engine::Color kShade{0, 0, 0, 0.65f};
// Centres of the two columns of controls, 310 apart. With pills 290 wide that leaves a gap of 20,
// and the middle between them, 600, is where the full-width fields of the column are centred.
constexpr float kLeft = 445;
constexpr float kRight = 755;
// The keypad's keys, row by row, as their texts.
constexpr const char* kKeys[4][4] = {
    {"0", "1", "2", "3"}, {"4", "5", "6", "7"}, {"8", "9", "A", "B"}, {"C", "D", "E", "F"}};

// Wraps a controller method call as a plain callback for a button. The weak handle and the handler
// are copied into the closure, so it depends on nothing from the builder's stack once the scene is
// up.
template <typename F>
std::function<void()> Call(Handle controller, F handler) {
    // The handle is resolved at the moment of the press, not when the button is built, so a press
    // after the controller is gone is ignored instead of reaching a dead object.
    return [controller, handler] {
        if (MainMenuTestAppController* console = controller.get()) handler(*console);
    };
}

// Makes a weak reference to a component from its address and its life token. The token is what
// lets the reference tell that the component has gone, so the raw address must not be stored
// without it.
template <typename T>
engine::Weak<T> WeakOf(T& component) {
    return engine::Weak<T>(&component, component.lifeToken());
}

// Builds the log window with one label per line and hands the labels to the controller in order,
// top row first. The order matters because logRows is addressed by position.
void BuildLog(engine::GameObject& canvas, MainMenuTestAppController& controller) {
    auto& window = ConsoleKit::Window(canvas, "logWindow", {-330, -5}, {1180, 790});
    auto& view = canvas.engine().CreateObject("logTextContent", &window);
    constexpr float kRowHeight = 27;
    // The view is exactly as tall as its rows together, so changing MAX_LINES changes the height
    // here. The window is 790 high and does not grow with it, so the product has to stay below
    // that.
    constexpr float kViewHeight = kRowHeight * ConsoleLogView::MAX_LINES;
    view.rectTransform().sizeDelta = {1140, kViewHeight};
    controller.logTextContent = view.weak();
    // Row centres are counted down from the view's top edge: row 0 lies 13.5 below it (half a
    // row), row 1 40.5 below, and so on in steps of 27, so the last row ends at the bottom edge.
    for (std::size_t i = 0; i < ConsoleLogView::MAX_LINES; ++i) {
        auto& row = ConsoleKit::Field(
            view, "row" + std::to_string(i),
            {0, kViewHeight / 2 - kRowHeight / 2 - kRowHeight * static_cast<float>(i)},
            {1140, kRowHeight}, 22);
        // Appended in building order, so logRows[i] is the label named "row" plus i. The vector is
        // expected to be empty before this loop.
        controller.logRows.push_back(WeakOf(row));
    }
    auto& build = ConsoleKit::Field(canvas, "buildText", {-660, 480}, {200, 60}, 30);
    controller.buildText = WeakOf(build);
}

// Builds the right-hand side: link buttons, the two switches, the typed command with its status
// line, and the ways to other scenes. Only widgets the controller has a field for are stored; the
// rest need nothing beyond their callback.
void BuildLinkControls(engine::GameObject& canvas, MainMenuTestAppController& controller,
                       Handle handle) {
    // Stretched over the canvas, so the positions below can be read as canvas positions although
    // the widgets are children of this panel.
    auto& panel = canvas.engine().CreateObject("linkControls", &canvas);
    panel.rectTransform().Stretch();
    controller.connectButton = WeakOf(ConsoleKit::Button(
        panel, "OnConnectButtonClicked", "CONSOLE_CONNECT", Tone::Lime, {kLeft, 400},
        Call(handle, [](MainMenuTestAppController& c) { c.OnConnectButtonClicked(); })));
    controller.disconnectButton = WeakOf(ConsoleKit::Button(
        panel, "OnDisconnectButtonClicked", "CONSOLE_DISCONNECT", Tone::Magenta, {kRight, 400},
        Call(handle, [](MainMenuTestAppController& c) { c.OnDisconnectButtonClicked(); })));
    ConsoleKit::Button(
        panel, "OnStartScanButtonClicked", "CONSOLE_START_SCAN", Tone::Cyan, {kLeft, 305},
        Call(handle, [](MainMenuTestAppController& c) { c.OnStartScanButtonClicked(); }));
    ConsoleKit::Button(
        panel, "OnStopScanButtonClicked", "CONSOLE_STOP_SCAN", Tone::Cyan, {kRight, 305},
        Call(handle, [](MainMenuTestAppController& c) { c.OnStopScanButtonClicked(); }));
    // Tinted, so its picture is a light one that takes the tint.
    auto& authenticate = SceneKit::Button(
        panel, "OnAuthenticateButtonClicked", "Sprites/Console/Console_Button_White", {kLeft, 210},
        {290, 84},
        Call(handle, [](MainMenuTestAppController& c) { c.OnAuthenticateButtonClicked(); }));
    // Dark lettering, because it has to stay readable on the white picture and also when the
    // button is tinted with COLOR_AUTHENTICATED, which is green.
    ConsoleKit::Caption(authenticate.gameObject(), "Label", "CONSOLE_AUTHENTICATE", {0, 4},
                        {260, 64}, 34)
        .color = {7 / 255.0f, 10 / 255.0f, 31 / 255.0f, 1};
    // Kept so that the controller can change the tint as the authentication state changes.
    controller.authenticateButton = WeakOf(authenticate);
    ConsoleKit::Button(
        panel, "OnDoctorButtonClicked", "CONSOLE_DOCTOR", Tone::Lime, {kRight, 210},
        Call(handle, [](MainMenuTestAppController& c) { c.OnDoctorButtonClicked(); }));
    auto& id = ConsoleKit::Field(panel, "authenticationID", {600, 135}, {600, 44}, 26);
    controller.authenticationID = WeakOf(id);

    // The switch's new value is dropped in the callback, as the handler takes no argument; the
    // stored StayAliveSwitch is the controller's way to the state. The subscription's id is
    // discarded too, so nothing unsubscribes it, and the weak handle covers the case of a
    // controller that has gone.
    auto& keepAlive =
        ConsoleKit::Switch(panel, "StayAliveSwitch", "CONSOLE_KEEP_ALIVE", {kLeft, 60});
    (void)keepAlive.onValueChanged.Subscribe([handle](bool) {
        if (MainMenuTestAppController* c = handle.get()) c->OnStayInAppModeButtonChanged();
    });
    controller.StayAliveSwitch = WeakOf(keepAlive);
    // Unlike the keep-alive switch, this one passes its new value on to the handler.
    auto& log = ConsoleKit::Switch(panel, "EnableLogSwitch", "CONSOLE_LOG", {kRight, 60});
    (void)log.onValueChanged.Subscribe([handle](bool on) {
        if (MainMenuTestAppController* c = handle.get()) c->Toggle_Changed_EnableLog(on);
    });
    controller.logSwitch = WeakOf(log);
    ConsoleKit::Button(panel, "ClearLog", "CONSOLE_CLEAR_LOG", Tone::Orange, {kLeft, -35},
                       Call(handle, [](MainMenuTestAppController& c) { c.ClearLog(); }));
    ConsoleKit::Button(
        panel, "OnKeyboardInputButtonClicked", "CONSOLE_KEYPAD", Tone::Orange, {kRight, -35},
        Call(handle, [](MainMenuTestAppController& c) { c.OnKeyboardInputButtonClicked(); }));

    // The window is only the frame; the text inside is a separate label, 30 narrower, so that the
    // command does not touch the border.
    auto& field = ConsoleKit::Window(panel, "hexCommandField", {600, -125}, {600, 64});
    controller.hexCommandTextGO = WeakOf(ConsoleKit::Field(
        field, "hexCommandTextGO", {0, 0}, {570, 56}, 30, engine::Text::Alignment::MiddleCenter));
    auto& status = ConsoleKit::Field(panel, "hexCommandStatus", {600, -190}, {620, 56}, 20,
                                     engine::Text::Alignment::MiddleCenter);
    // Red, since this line tells why a command was not sent.
    status.color = {1, 77 / 255.0f, 94 / 255.0f, 1};
    controller.hexCommandStatus = WeakOf(status);

    // The argument is fixed at 0 here; the command itself is not passed along, as the controller
    // holds it in hexCommandText.
    ConsoleKit::Button(
        panel, "OnSendButtonPressed", "CONSOLE_SEND", Tone::Lime, {kLeft, -270},
        Call(handle, [](MainMenuTestAppController& c) { c.OnSendButtonPressed(0); }));
    ConsoleKit::Button(
        panel, "OnPhotoboothButtonClicked", "CONSOLE_PHOTO_BOOTH", Tone::Magenta, {kRight, -270},
        Call(handle, [](MainMenuTestAppController& c) { c.OnPhotoboothButtonClicked(); }));
    ConsoleKit::Button(
        panel, "OnSequenceMenuButtonClicked", "CONSOLE_SEQUENCES", Tone::Cyan, {kLeft, -370},
        Call(handle, [](MainMenuTestAppController& c) { c.OnSequenceMenuButtonClicked(); }));
    ConsoleKit::Button(
        panel, "OnRemoteControlButtonClicked", "CONSOLE_REMOTE", Tone::Cyan, {kRight, -370},
        Call(handle, [](MainMenuTestAppController& c) { c.OnRemoteControlButtonClicked(); }));
    ConsoleKit::Button(
        panel, "OnPIDConfigButtonClicked", "CONSOLE_PID", Tone::Cyan, {kLeft, -465},
        Call(handle, [](MainMenuTestAppController& c) { c.OnPIDConfigButtonClicked(); }));
    ConsoleKit::Button(
        panel, "OnSpecialCommandsButtonClicked", "CONSOLE_SPECIAL", Tone::Cyan, {kRight, -465},
        Call(handle, [](MainMenuTestAppController& c) { c.OnSpecialCommandsButtonClicked(); }));
}

// The row under the log: the ways to the core library's screens and the videos, and the ball
// games' debug switch.
void BuildToolRow(engine::GameObject& canvas, MainMenuTestAppController& controller,
                  Handle handle) {
    auto& row = canvas.engine().CreateObject("toolRow", &canvas);
    row.rectTransform().Stretch();
    // In line with the last row of the right-hand column.
    constexpr float kY = -465;
    // The log window is 1180 wide around x = -330, so its left edge is at -920. Half a pill, 145,
    // further in gives -775.
    constexpr float kFirst = -775;
    // Four pills across the log window's width.
    constexpr float kPitch = (1180.0f - 290.0f) / 3.0f;
    // Pill centres run from -775 in steps of about 296.7 to 115. The last one ends at 115 + 145 =
    // 260, which is the log window's right edge. Moving or resizing that window means changing
    // kFirst and kPitch with it.
    ConsoleKit::Button(
        row, "OnCoreServicesButtonClicked", "CONSOLE_CORE_SERVICES", Tone::Orange, {kFirst, kY},
        Call(handle, [](MainMenuTestAppController& c) { c.OnCoreServicesButtonClicked(); }));
    ConsoleKit::Button(row, "OnAgeVerificationButtonClicked", "CONSOLE_AGE_CHECK", Tone::Orange,
                       {kFirst + kPitch, kY}, Call(handle, [](MainMenuTestAppController& c) {
                           c.OnAgeVerificationButtonClicked();
                       }));
    ConsoleKit::Button(
        row, "OnVideosButtonClicked", "CONSOLE_VIDEOS", Tone::Magenta, {kFirst + 2 * kPitch, kY},
        Call(handle, [](MainMenuTestAppController& c) { c.OnVideosButtonClicked(); }));
    // Takes the fourth place in the row. It is stored because, unlike the three buttons beside it,
    // it has a state that the controller may need to set as well as hear about.
    auto& ballDebug = ConsoleKit::Switch(row, "BallGamesDebugSwitch", "CONSOLE_BALL_DEBUG",
                                         {kFirst + 3 * kPitch, kY});
    (void)ballDebug.onValueChanged.Subscribe([handle](bool on) {
        if (MainMenuTestAppController* c = handle.get()) c->Toggle_Changed_BallGamesDebug(on);
    });
    controller.ballDebugSwitch = WeakOf(ballDebug);
}

// The connection doctor's page, laid over the log window so that the scan buttons stay at hand
// while the list of toys seen fills in.
void BuildDoctorPanel(engine::GameObject& canvas, MainMenuTestAppController& controller,
                      Handle handle) {
    // Same position and size as the log window in BuildLog; the two have to be changed together,
    // or the log shows around the page's edges.
    auto& page = ConsoleKit::Window(canvas, "doctorPanel", {-330, -5}, {1180, 790});
    // Full opacity keeps the log's text from showing through the page, and catching presses keeps
    // them from reaching what lies underneath. The Image is used without a check, so
    // ConsoleKit::Window has to put one on the object.
    page.GetComponent<engine::Image>()->color.a = 1;
    page.GetComponent<engine::Image>()->raycastTarget = true;
    ConsoleKit::Caption(page, "Head", "CONSOLE_DOCTOR_HEAD", {-250, 340}, {620, 60}, 40);
    ConsoleKit::Button(
        page, "OnDoctorCloseButtonClicked", "CONSOLE_DOCTOR_CLOSE", Tone::Orange, {420, 340},
        Call(handle, [](MainMenuTestAppController& c) { c.OnDoctorCloseButtonClicked(); }));
    // Both answer lines start with the "checking" texts and are stored as game objects, not as
    // Text, because their content is set by string-table key.
    auto& why = ConsoleKit::Caption(page, "WhyText", "DOCTOR_CHECKING", {0, 250}, {1120, 60}, 36);
    controller.doctorWhyText = why.gameObject().weak();
    auto& act = ConsoleKit::Caption(page, "DoText", "DOCTOR_CHECKING_DO", {0, 185}, {1120, 60}, 30);
    // Light green sets the advice apart from the finding above it.
    act.color = {120 / 255.0f, 1, 120 / 255.0f, 1};
    controller.doctorDoText = act.gameObject().weak();
    ConsoleKit::Caption(page, "FactsHead", "CONSOLE_DOCTOR_FACTS", {-330, 115}, {480, 50}, 30);
    // The two lists share the page without overlapping: the facts span x from -570 to -90 and the
    // toys from -60 to 560, inside a page reaching 590 to either side. Upper-left alignment makes
    // them grow downwards from their headings.
    controller.doctorFacts = WeakOf(ConsoleKit::Field(page, "doctorFacts", {-330, -145}, {480, 460},
                                                      24, engine::Text::Alignment::UpperLeft));
    ConsoleKit::Caption(page, "ToysHead", "CONSOLE_TOYS_SEEN", {250, 115}, {620, 50}, 30);
    controller.toysSeenList = WeakOf(ConsoleKit::Field(
        page, "toysSeenList", {250, -145}, {620, 460}, 24, engine::Text::Alignment::UpperLeft));
    // Hidden only after its children are built; the weak reference is how the controller finds the
    // page again to show it.
    page.SetActive(false);
    controller.doctorPanel = page.weak();
}

// Builds the pop-up keypad: a shade, a window picture, the display, sixteen keys and the three
// editing buttons. The display is a label of its own, separate from the command field on the main
// screen, so both need updating when the command changes.
void BuildKeypad(engine::GameObject& canvas, MainMenuTestAppController& controller, Handle handle) {
    auto& popup = SceneKit::Panel(canvas, "keyboardPopup");
    popup.AddComponent<engine::Image>().color = kShade;
    // The picture is only decoration, so it takes no presses.
    SceneKit::Image(popup, "Window", "Sprites/Console/Console_KeypadWindow", {0, -20}, {1000, 900})
        .raycastTarget = false;
    auto& display = ConsoleKit::Window(popup, "display", {0, 330}, {780, 90});
    controller.hexDisplayOnPopupTextGO =
        WeakOf(ConsoleKit::Field(display, "hexDisplayOnPopupTextGO", {0, 0}, {740, 80}, 44,
                                 engine::Text::Alignment::MiddleCenter));
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Copied into a string that the key's closure captures by value, as this local ends
            // with each pass of the loop.
            const std::string key = kKeys[row][column];
            // Keys stand 190 apart across and 130 down, leaving gaps of 20 around their 170 by 110
            // size. Row 2, column 3 is "B": x = -285 + 570 = 285 and y = 200 - 260 = -60.
            auto& button = SceneKit::Button(
                popup, "OnKeyboardInputKeyClicked_" + key, "Sprites/Console/Console_Key",
                {-285.0f + 190.0f * column, 200.0f - 130.0f * row}, {170, 110},
                Call(handle,
                     [key](MainMenuTestAppController& c) { c.OnKeyboardInputKeyClicked(key); }));
            // The digit is written directly as text; it needs no string-table key because it reads
            // the same in every language.
            ConsoleKit::Field(button.gameObject(), "Label", {0, 4}, {150, 90}, 52,
                              engine::Text::Alignment::MiddleCenter)
                .text = key;
        }
    }
    ConsoleKit::Button(
        popup, "OnKeyboardInputDeleteButtonClicked", "CONSOLE_DELETE", Tone::Orange, {-310, -370},
        Call(handle, [](MainMenuTestAppController& c) { c.OnKeyboardInputDeleteButtonClicked(); }));
    ConsoleKit::Button(
        popup, "OnKeyboardInputClearButtonClicked", "CONSOLE_CLEAR", Tone::Magenta, {0, -370},
        Call(handle, [](MainMenuTestAppController& c) { c.OnKeyboardInputClearButtonClicked(); }));
    ConsoleKit::Button(
        popup, "OnKeyboardInputDoneButtonClicked", "CONSOLE_DONE", Tone::Lime, {310, -370},
        Call(handle, [](MainMenuTestAppController& c) { c.OnKeyboardInputDoneButtonClicked(); }));
    // The keypad starts closed, and the stored reference lets the controller open it.
    popup.SetActive(false);
    controller.keyboardPopup = popup.weak();
}

}  // namespace

void BuildMainMenuTestAppScene(engine::Engine& engine) {
    // First, so the state keeper exists before anything else of the scene wakes.
    engine.CreateObject("Loader").AddComponent<Loader>();
    // Created before the canvas because the callbacks below capture a handle to it. Its widget
    // references are still empty at this point and are filled in by the Build functions.
    auto& controller =
        engine.CreateObject("MainMenuTestAppController").AddComponent<MainMenuTestAppController>();
    const Handle handle = WeakOf(controller);
    auto& canvas = ConsoleKit::Screen(
        engine, "MainMenuTestAppCanvas", "CONSOLE_TITLE",
        Call(handle, [](MainMenuTestAppController& c) { c.OnBackButtonClicked(); }));
    // The doctor's page and the keypad come last because they lie over parts built before them:
    // the page over the log window, the keypad over the whole console.
    BuildLog(canvas, controller);
    BuildLinkControls(canvas, controller, handle);
    BuildToolRow(canvas, controller, handle);
    BuildDoctorPanel(canvas, controller, handle);
    BuildKeypad(canvas, controller, handle);
}

}  // namespace kelvan
