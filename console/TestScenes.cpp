/*
 * Builds the console's four test scenes in code. Each builder calls Begin for the loader, the
 * controller and the screen, then adds widgets and stores weak handles to the texts and sliders in
 * the controller's public fields, through which the controller later writes. Clicks go the other
 * way, through callbacks that hold a weak handle to the controller. The remote control and special
 * command scenes are laid out from tables of member pointers, so one loop can bind different
 * handlers and fields.
 */
#include "console/TestScenes.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/Loader.h"
#include "app/SceneKit.h"
#include "console/ConsoleKit.h"
#include "console/ConsoleSlider.h"
#include "console/PIDConfigController.h"
#include "console/RemoteControlController.h"
#include "console/SequenceMenuController.h"
#include "console/SpecialCommandsController.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace kelvan {

namespace {

using engine::Vector2;
using Tone = ConsoleKit::Tone;
using Align = engine::Text::Alignment;

constexpr engine::Color kRowColor{58 / 255.0f, 42 / 255.0f, 140 / 255.0f, 0.85f};

// Joins the component's address with its life token, which lets a holder find out that the
// component is gone instead of using a dangling pointer.
template <typename T>
engine::Weak<T> WeakOf(T& component) {
    return engine::Weak<T>(&component, component.lifeToken());
}

// Captures the handle and the handler by value, because the callback outlives the builder that
// made it. A click after the target is gone does nothing.
template <typename T, typename F>
std::function<void()> Call(engine::Weak<T> target, F handler) {
    return [target, handler] {
        if (T* t = target.get()) handler(*t);
    };
}

// The scene's controller first, then its screen with the title and the back button.
template <typename T>
std::pair<T*, engine::GameObject*> Begin(engine::Engine& engine, const std::string& name,
                                         const std::string& titleKey) {
    engine.CreateObject("Loader").AddComponent<Loader>();
    auto& controller = engine.CreateObject(name).AddComponent<T>();
    // The controller has to exist before the screen, since the screen's back button is bound to
    // this handle.
    const auto handle = WeakOf(controller);
    auto& canvas = ConsoleKit::Screen(engine, name + "Canvas", titleKey,
                                      Call(handle, [](T& c) { c.OnBackButtonClicked(); }));
    // The raw pointers are meant for use while the scene is being built; callbacks that stay
    // behind take a weak handle instead.
    return {&controller, &canvas};
}

// A value with its name on the left and its two step buttons around it.
template <typename T>
engine::Text& Stepper(engine::GameObject& canvas, engine::Weak<T> handle, const std::string& key,
                      const std::string& name, float y, void (T::*down)(), void (T::*up)()) {
    ConsoleKit::Caption(canvas, name + "Caption", key, {-720, y}, {300, 70});
    // The object name is put together from the given name, so "Speed" yields
    // OnSpeedDownButtonClicked here and OnSpeedUpButtonClicked for the other button.
    ConsoleKit::Button(canvas, "On" + name + "DownButtonClicked", "CONSOLE_LESS", Tone::Orange,
                       {-400, y}, Call(handle, [down](T& c) { (c.*down)(); }));
    auto& value =
        ConsoleKit::Field(canvas, name + "Value", {-100, y}, {260, 70}, 40, Align::MiddleCenter);
    ConsoleKit::Button(canvas, "On" + name + "UpButtonClicked", "CONSOLE_MORE", Tone::Lime,
                       {200, y}, Call(handle, [up](T& c) { (c.*up)(); }));
    // Returned so that the caller can store a handle to it in the right controller field and,
    // where needed, restyle it.
    return value;
}

// A slider of -128..127 on a track, its knob at the value.
template <typename T>
ConsoleSlider& Slider(engine::GameObject& canvas, const std::string& name, Vector2 at,
                      void (T::*onSlide)(int), engine::Weak<T> handle) {
    auto& track = SceneKit::Image(canvas, name + "Slider", "Sprites/Console/Console_SliderTrack",
                                  at, {280, 26});
    // The knob is a child of the track, so its position is relative to the track and it moves
    // along with it.
    auto& knob = SceneKit::Image(track.gameObject(), "knob", "Sprites/Console/Console_SliderKnob",
                                 {0, 0}, {30, 56});
    // The knob lies over the track but the ConsoleSlider sits on the track's object, so the knob
    // must not catch the pointer itself.
    knob.raycastTarget = false;
    auto& slider = track.gameObject().AddComponent<ConsoleSlider>();
    slider.knob = knob.gameObject().weak();
    (void)slider.onValueChanged.Subscribe([handle, onSlide](int value) {
        if (T* t = handle.get()) (t->*onSlide)(value);
    });
    // The handler is already subscribed at this point, so the start value is set by the call that
    // does not notify; otherwise building the scene would count as a slide.
    slider.SetValueWithoutNotify(0);
    return slider;
}

}  // namespace

void BuildSequenceMenuScene(engine::Engine& engine) {
    auto [controller, canvas] =
        Begin<SequenceMenuController>(engine, "SequenceMenu", "CONSOLE_SEQUENCES");
    const auto handle = WeakOf(*controller);
    // Makes a button for each row a page can have, including rows that stay empty on a short last
    // page. Row 0 is at y 380 and row 9 at 380 - 9 * 80 = -340.
    for (int row = 0; row < SequenceMenuController::ROWS_PER_PAGE; ++row) {
        auto& button = SceneKit::Button(
            *canvas, "OnSequenceRowClicked_" + std::to_string(row), {},
            {-200, 380.0f - 80.0f * row}, {1360, 66},
            Call(handle, [row](SequenceMenuController& c) { c.OnSequenceRowClicked(row); }));
        // Needs the Image that SceneKit::Button puts on the button's object; the result is used
        // without a null check.
        button.gameObject().GetComponent<engine::Image>()->color = kRowColor;
        // Pushed in row order, because ShowPage uses the position in this list as the row number.
        // The label and the click on the same button must mean the same row.
        controller->rows.push_back(WeakOf(ConsoleKit::Field(button.gameObject(), "Label", {0, 0},
                                                            {1320, 60}, 30, Align::MiddleLeft)));
    }
    ConsoleKit::Button(
        *canvas, "OnPreviousPageButtonClicked", "CONSOLE_PREVIOUS", Tone::Cyan, {750, 300},
        Call(handle, [](SequenceMenuController& c) { c.OnPreviousPageButtonClicked(); }));
    controller->pageText = WeakOf(
        ConsoleKit::Field(*canvas, "pageText", {750, 200}, {290, 70}, 36, Align::MiddleCenter));
    ConsoleKit::Button(
        *canvas, "OnNextPageButtonClicked", "CONSOLE_NEXT", Tone::Cyan, {750, 100},
        Call(handle, [](SequenceMenuController& c) { c.OnNextPageButtonClicked(); }));
    ConsoleKit::Button(*canvas, "OnStopButtonClicked", "CONSOLE_STOP", Tone::Magenta, {750, -50},
                       Call(handle, [](SequenceMenuController& c) { c.OnStopButtonClicked(); }));
    controller->report = WeakOf(ConsoleKit::Field(*canvas, "sequenceReport", {0, -470}, {1700, 70},
                                                  34, Align::MiddleCenter));
}

void BuildRemoteControlScene(engine::Engine& engine) {
    using C = RemoteControlController;
    auto [controller, canvas] = Begin<C>(engine, "RemoteControl", "CONSOLE_REMOTE");
    const auto handle = WeakOf(*controller);
    // One driving value with everything that differs between the rows. The members are pointers to
    // the controller's functions and fields, applied to the actual controller only in the loop
    // below.
    struct Row {
        const char* key;
        const char* name;
        void (C::*down)();
        void (C::*up)();
        void (C::*send)();
        engine::Weak<engine::Text> C::*field;
        // Null when the row has no slider; onSlide is then null too and is never used.
        engine::Weak<ConsoleSlider> C::*slider;
        void (C::*onSlide)(int);
    };
    const Row rows[] = {
        {"CONSOLE_SPEED", "Speed", &C::OnSpeedDownButtonClicked, &C::OnSpeedUpButtonClicked,
         &C::OnSendSpeedButtonClicked, &C::speedText, &C::speedSlider, &C::OnSpeedSliderChanged},
        {"CONSOLE_DIRECTION", "Direction", &C::OnDirectionDownButtonClicked,
         &C::OnDirectionUpButtonClicked, &C::OnSendDirectionButtonClicked, &C::directionText,
         &C::directionSlider, &C::OnDirectionSliderChanged},
        {"CONSOLE_DISTANCE", "Distance", &C::OnDistanceDownButtonClicked,
         &C::OnDistanceUpButtonClicked, &C::OnSendDistanceButtonClicked, &C::distanceText, nullptr,
         nullptr},
    };
    // The rows lie 130 apart, at 320, 190 and 60, which leaves the stop button at -100 below the
    // last.
    float y = 320;
    for (const Row& row : rows) {
        auto& value = Stepper(*canvas, handle, row.key, row.name, y, row.down, row.up);
        controller->*row.field = WeakOf(value);
        if (row.slider) {
            // The value sits over its slider.
            value.rectTransform().anchoredPosition.y += 32;
            value.rectTransform().sizeDelta.y = 44;
            value.fontSize = 30;
            // The slider goes under the raised value: in the row at 320 the text moves up 32 to
            // 352 and the slider is placed at 298.
            controller->*row.slider =
                WeakOf(Slider(*canvas, row.name, {-100, y - 22}, row.onSlide, handle));
        }
        // Copied out of the row because the table is local to this function, while the button's
        // callback runs long after it has returned.
        const auto send = row.send;
        ConsoleKit::Button(*canvas, std::string("OnSend") + row.name + "ButtonClicked",
                           "CONSOLE_SEND_ALONE", Tone::Cyan, {560, y},
                           Call(handle, [send](C& c) { (c.*send)(); }));
        y -= 130;
    }
    ConsoleKit::Button(*canvas, "OnStopDrivingButtonClicked", "CONSOLE_STOP", Tone::Magenta,
                       {-400, -100}, Call(handle, [](C& c) { c.OnStopDrivingButtonClicked(); }));
    controller->reportedText = WeakOf(
        ConsoleKit::Field(*canvas, "reportedText", {0, -280}, {1500, 70}, 36, Align::MiddleCenter));
}

void BuildPIDConfigScene(engine::Engine& engine) {
    using C = PIDConfigController;
    auto [controller, canvas] = Begin<C>(engine, "PIDConfig", "CONSOLE_PID");
    const auto handle = WeakOf(*controller);
    // The four steppers are 120 apart, from 330 down to -30. Each returned text is stored in its
    // own field, so the controller can show the index and the three parameters separately.
    controller->indexText =
        WeakOf(Stepper(*canvas, handle, "CONSOLE_INDEX", "Index", 330, &C::OnIndexDownButtonClicked,
                       &C::OnIndexUpButtonClicked));
    controller->pText = WeakOf(Stepper(*canvas, handle, "CONSOLE_P", "P", 210,
                                       &C::OnPDownButtonClicked, &C::OnPUpButtonClicked));
    controller->iText = WeakOf(Stepper(*canvas, handle, "CONSOLE_I", "I", 90,
                                       &C::OnIDownButtonClicked, &C::OnIUpButtonClicked));
    controller->dText = WeakOf(Stepper(*canvas, handle, "CONSOLE_D", "D", -30,
                                       &C::OnDDownButtonClicked, &C::OnDUpButtonClicked));
    ConsoleKit::Button(*canvas, "OnRequestPIDButtonClicked", "CONSOLE_REQUEST", Tone::Cyan,
                       {-250, -170}, Call(handle, [](C& c) { c.OnRequestPIDButtonClicked(); }));
    ConsoleKit::Button(*canvas, "OnSetPIDButtonClicked", "CONSOLE_SET", Tone::Lime, {100, -170},
                       Call(handle, [](C& c) { c.OnSetPIDButtonClicked(); }));
    // One line for messages under the two buttons, apart from the stepper values above it.
    controller->reportText = WeakOf(
        ConsoleKit::Field(*canvas, "pidReport", {0, -320}, {1500, 70}, 36, Align::MiddleCenter));
}

void BuildSpecialCommandsScene(engine::Engine& engine) {
    using C = SpecialCommandsController;
    auto [controller, canvas] = Begin<C>(engine, "SpecialCommands", "CONSOLE_SPECIAL");
    const auto handle = WeakOf(*controller);
    // One button: its object name, its label key, its colour and the controller function it calls.
    struct Command {
        const char* name;
        const char* key;
        Tone tone;
        void (C::*call)();
    };
    struct Row {
        const char* captionKey;
        // The controller field that receives this row's answer text. The loop creates the text and
        // stores it, so a row without a field here would have nowhere to show its answer.
        engine::Weak<engine::Text> C::*answer;
        // A list, since rows have from one to three buttons.
        std::vector<Command> commands;
    };
    // The order here is the order on screen from top to bottom. Each row needs its own answer
    // field, because a field used twice would keep only the handle of the later row.
    const Row rows[] = {
        {"CONSOLE_GUARD",
         &C::guardText,
         {{"OnTriggerGuardModeButtonClicked", "CONSOLE_START", Tone::Lime,
           &C::OnTriggerGuardModeButtonClicked},
          {"OnExitGuardModeButtonClicked", "CONSOLE_STOP", Tone::Magenta,
           &C::OnExitGuardModeButtonClicked}}},
        {"CONSOLE_CHASE",
         &C::chaseText,
         {{"OnQueryChaseButtonClicked", "CONSOLE_QUERY", Tone::Cyan,
           &C::OnQueryChaseButtonClicked}}},
        {"CONSOLE_INFRARED",
         &C::infraredText,
         {{"OnInfraredOnButtonClicked", "CONSOLE_ON", Tone::Lime, &C::OnInfraredOnButtonClicked},
          {"OnInfraredOffButtonClicked", "CONSOLE_OFF", Tone::Magenta,
           &C::OnInfraredOffButtonClicked}}},
        {"CONSOLE_VOLUME",
         &C::volumeText,
         {{"OnVolumeDownButtonClicked", "CONSOLE_LESS", Tone::Orange,
           &C::OnVolumeDownButtonClicked},
          {"OnVolumeUpButtonClicked", "CONSOLE_MORE", Tone::Lime, &C::OnVolumeUpButtonClicked},
          {"OnCheckVolumeButtonClicked", "CONSOLE_QUERY", Tone::Cyan,
           &C::OnCheckVolumeButtonClicked}}},
        {"CONSOLE_FIRMWARE",
         &C::firmwareText,
         {{"OnFirmwareVersionButtonClicked", "CONSOLE_QUERY", Tone::Cyan,
           &C::OnFirmwareVersionButtonClicked}}},
        {"CONSOLE_SQUEAK",
         &C::squeakText,
         {{"OnSqueakLevelButtonClicked", "CONSOLE_QUERY", Tone::Cyan,
           &C::OnSqueakLevelButtonClicked}}},
        {"CONSOLE_POWER",
         &C::powerText,
         {{"OnPowerDownButtonClicked", "CONSOLE_POWER_DOWN", Tone::Magenta,
           &C::OnPowerDownButtonClicked}}},
    };
    // Seven rows, 125 apart, run from 370 down to 370 - 6 * 125 = -380.
    float y = 370;
    for (const Row& row : rows) {
        // The caption key also names the objects, so it must differ between rows: CONSOLE_GUARD
        // gives CONSOLE_GUARD_Caption here and CONSOLE_GUARD_Answer below.
        ConsoleKit::Caption(*canvas, std::string(row.captionKey) + "_Caption", row.captionKey,
                            {-730, y}, {300, 70});
        // Starts again at the left for each row. Three buttons land at -410, -110 and 190; a
        // fourth would be at 490, crowding the answer text at 610.
        float x = -410;
        for (const Command& command : row.commands) {
            // Only the member pointer is captured, by value, since the command belongs to a table
            // that is gone by the time of a click.
            const auto call = command.call;
            ConsoleKit::Button(*canvas, command.name, command.key, command.tone, {x, y},
                               Call(handle, [call](C& c) { (c.*call)(); }));
            x += 300;
        }
        controller->*row.answer =
            WeakOf(ConsoleKit::Field(*canvas, std::string(row.captionKey) + "_Answer", {610, y},
                                     {560, 70}, 30, Align::MiddleLeft));
        y -= 125;
    }
}

}  // namespace kelvan
