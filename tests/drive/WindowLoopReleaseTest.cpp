#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DriveFixture.h"
#include "backends/sdl/SdlApp.h"
#include "backends/sdl/SdlRenderer.h"
#include "backends/sdl/SdlWindow.h"
#include "engine/ui/Image.h"
#include "toywindow/ToyWindow.h"

namespace drivetest {
namespace {

using ::testing::Each;
using ::testing::IsEmpty;
using ::testing::Not;

const std::string kStop = "83 00 00 00 00 00";
constexpr int kWidth = 640;
constexpr int kHeight = 360;
// Frames the loop may run while it waits for something; far more than any wait needs.
constexpr int kMaxFramesPerWait = 180;

// The drive scene in a real window loop (SDL's dummy driver, the software renderer) with the
// virtual toy's window beside it, driven by SDL events pushed between frames, as a person's
// mouse makes them. The knob is drawn red, so its picture shows where it is.
struct WindowLoop : DriveFixture {
    struct Video {
        Video() { ::setenv("SDL_VIDEODRIVER", "dummy", 1); }
    } video;
    std::unique_ptr<backends::SdlWindow> window;
    std::unique_ptr<toywindow::ToyWindow> toy;
    std::unique_ptr<backends::SdlRenderer> fresh;
    engine::GameObject* knob = nullptr;
    engine::Vector2 knobRest;

    WindowLoop() {
        backends::SdlWindow::Options options;
        options.width = kWidth;
        options.height = kHeight;
        options.software = true;
        window = std::make_unique<backends::SdlWindow>(options);
        window->SyncScreen(engine);
        toywindow::ToyWindow::Options toyOptions;
        toyOptions.software = true;
        toyOptions.beside = window->window();
        toy = std::make_unique<toywindow::ToyWindow>(*world, toyOptions);
        fresh = std::make_unique<backends::SdlRenderer>(window->renderer());
        ConnectToy();
        EnterAndUnlock();
        knob = Stick().knob.get();
        knob->GetComponent<engine::Image>()->color = {1, 0, 0, 1};
        knobRest = knob->rectTransform().anchoredPosition;
    }

    Uint32 AppId() const { return SDL_GetWindowID(window->window()); }
    Uint32 ToyId() const { return toy->windowId(); }
    // A point of the app window (in its points) in the toy window's points.
    SDL_Point InToyWindow(SDL_Point p) const {
        int ax = 0, ay = 0, tx = 0, ty = 0;
        SDL_GetWindowPosition(window->window(), &ax, &ay);
        SDL_GetWindowPosition(SDL_GetWindowFromID(ToyId()), &tx, &ty);
        return {ax + p.x - tx, ay + p.y - ty};
    }
    // The knob's middle in the app window's points.
    SDL_Point KnobPoint() {
        const engine::Vector2 c = Stick().gameObject().ScreenCenter();
        return {static_cast<int>(std::lround(c.x)), kHeight - static_cast<int>(std::lround(c.y))};
    }

    static SDL_Event Button(Uint32 type, Uint32 window, SDL_Point p) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = window;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = p.x;
        e.button.y = p.y;
        return e;
    }
    static SDL_Event Motion(Uint32 window, SDL_Point p, Uint32 buttons) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = window;
        e.motion.state = buttons;
        e.motion.x = p.x;
        e.motion.y = p.y;
        return e;
    }
    static SDL_Event WindowEvent(Uint32 window, Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window;
        e.window.event = what;
        return e;
    }

    // The window's picture as it stands, and the picture a full drawing of the scene as it is
    // now makes; they differ where a frame was left undrawn.
    std::vector<Uint32> Shown() const { return Read(); }
    std::vector<Uint32> Redrawn() {
        SDL_Renderer* r = window->renderer();
        SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888,
                                                SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
        SDL_SetRenderTarget(r, target);
        fresh->Draw(engine);
        std::vector<Uint32> pixels = Read();
        SDL_SetRenderTarget(r, nullptr);
        SDL_DestroyTexture(target);
        return pixels;
    }
    std::vector<Uint32> Read() const {
        std::vector<Uint32> pixels(static_cast<std::size_t>(kWidth) * kHeight);
        SDL_RenderReadPixels(window->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             kWidth * 4);
        return pixels;
    }
    // The window keeps no alpha; a drawing into a texture does.
    static bool Same(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if ((a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF)) return false;
        return true;
    }
    static bool IsRed(Uint32 argb) {
        return ((argb >> 16) & 0xFF) > 200 && ((argb >> 8) & 0xFF) < 60 && (argb & 0xFF) < 60;
    }

    // What one frame of the loop left behind.
    struct Sample {
        std::size_t step;
        bool pointerHeld;
        bool touched;
        engine::Vector2 knobOffset;  // from its place at rest, canvas units
        bool redAtKnob;              // the picture shows the knob's colour where the knob is
        bool pictureCurrent;         // the picture is what the scene looks like now
    };
    // One step of a script: events pushed before a frame, then frames run (with no events)
    // until `until` holds, or just the one frame.
    struct Step {
        std::vector<SDL_Event> events;
        std::function<bool()> until;
    };

    std::vector<Sample> samples;
    std::vector<std::size_t> marks;  // the packets written before each step's events

    void Run(const std::vector<Step>& script) {
        std::size_t step = 0;
        int waited = 0;
        const auto push = [&] {
            marks.push_back(Mark());
            for (SDL_Event e : script[step].events)
                SDL_PushEvent(&e);
        };
        backends::SdlAppHooks hooks;
        hooks.onEvent = [this](SDL_Event& event) { return toy->HandleEvent(event); };
        hooks.afterFrame = [&] {
            toy->Draw();
            const std::vector<Uint32> shown = Shown();
            const SDL_Point k = KnobPoint();
            const engine::Vector2 offset = knob->rectTransform().anchoredPosition - knobRest;
            const float scale = Stick().gameObject().LocalToScreen().a;
            const SDL_Point at{k.x + static_cast<int>(std::lround(offset.x * scale)),
                               k.y - static_cast<int>(std::lround(offset.y * scale))};
            const bool red = at.x >= 0 && at.x < kWidth && at.y >= 0 && at.y < kHeight &&
                             IsRed(shown[static_cast<std::size_t>(at.y) * kWidth + at.x]);
            samples.push_back({step, engine.input().GetPointer(), Stick().IsTouched(), offset, red,
                               Same(shown, Redrawn())});
            const Step& current = script[step];
            if (current.until && !current.until() && ++waited < kMaxFramesPerWait) return;
            waited = 0;
            if (++step == script.size()) {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
                --step;
                return;
            }
            push();
        };
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        push();
        backends::RunSdlApp(engine, *window, hooks);
    }

    // Frames until the engine clock has moved on by the seconds.
    std::function<bool()> For(double seconds) {
        auto until = std::make_shared<double>(-1);
        return [this, until, seconds] {
            if (*until < 0) *until = Now() + seconds;
            return Now() >= *until;
        };
    }
    // A driving command with a speed was written since the mark.
    bool DrivenForwardSince(std::size_t mark) const {
        for (const std::string& w : DrivingSince(mark))
            if (!w.starts_with("83 00")) return true;
        return false;
    }
    std::vector<Sample> SamplesOf(std::size_t step) const {
        std::vector<Sample> out;
        for (const Sample& s : samples)
            if (s.step == step) out.push_back(s);
        return out;
    }
    std::vector<Sample> SamplesFrom(std::size_t step) const {
        std::vector<Sample> out;
        for (const Sample& s : samples)
            if (s.step >= step) out.push_back(s);
        return out;
    }
};

// How the press ends in each case, and what the mouse does after.
struct Ending {
    const char* what;
    bool dragReportedForTheToyWindow;
    std::function<std::vector<SDL_Event>(WindowLoop&, SDL_Point dragEnd)> end;
    Uint32 buttonsAfter;  // the button state of the moves afterwards
};

void PrintTo(const Ending& ending, std::ostream* out) {
    *out << ending.what;
}

struct WindowLoopRelease : WindowLoop, ::testing::WithParamInterface<Ending> {};

// Press on the knob, drag it up in eight moves of 12 points, end the press, then move the bare
// mouse ten times 15 points to the left: while held the knob is drawn where the drag put it
// and the toy is driven; from the end of the press on, the pointer is let go, the knob is back
// in the middle, in the picture too, and only stops go to the toy.
TEST_P(WindowLoopRelease, TheToyStopsAndTheKnobComesHomeWhenThePressEnds) {
    const Ending& ending = GetParam();
    const SDL_Point start = KnobPoint();
    const SDL_Point dragEnd{start.x, start.y - 8 * 12};
    const auto dragWindow = [&](SDL_Point p) {
        return ending.dragReportedForTheToyWindow ? InToyWindow(p) : p;
    };
    const Uint32 dragId = ending.dragReportedForTheToyWindow ? ToyId() : AppId();

    std::vector<Step> script;
    script.push_back(
        {{WindowEvent(AppId(), SDL_WINDOWEVENT_FOCUS_GAINED), Motion(AppId(), start, 0)}, nullptr});
    const std::size_t pressed = script.size();
    script.push_back({{Button(SDL_MOUSEBUTTONDOWN, AppId(), start)}, nullptr});
    for (int i = 1; i <= 8; ++i)
        script.push_back(
            {{Motion(dragId, dragWindow({start.x, start.y - i * 12}), SDL_BUTTON_LMASK)}, nullptr});
    const std::size_t held = script.size();
    script.push_back({{}, [this, pressed] { return DrivenForwardSince(marks[pressed]); }});
    const std::size_t ended = script.size();
    script.push_back({ending.end(*this, dragEnd), nullptr});
    for (int i = 1; i <= 10; ++i)
        script.push_back(
            {{Motion(AppId(), {dragEnd.x - i * 15, dragEnd.y}, ending.buttonsAfter)}, nullptr});
    script.push_back({{}, For(0.5)});
    Run(script);

    const std::vector<Sample> holding = SamplesOf(held);
    ASSERT_THAT(holding, Not(IsEmpty()));
    for (const Sample& s : holding) {
        EXPECT_TRUE(s.pointerHeld);
        EXPECT_TRUE(s.touched);
        EXPECT_GT(s.knobOffset.y, 100.0f) << "the knob is up where the drag took it";
        EXPECT_NEAR(s.knobOffset.x, 0.0f, 1.0f);
        EXPECT_TRUE(s.redAtKnob) << "and drawn there";
        EXPECT_TRUE(s.pictureCurrent);
    }
    ASSERT_TRUE(DrivenForwardSince(marks[pressed])) << "the drag drove the toy forward";

    const std::vector<Sample> after = SamplesFrom(ended);
    ASSERT_THAT(after, Not(IsEmpty()));
    for (const Sample& s : after) {
        SCOPED_TRACE("step " + std::to_string(s.step));
        EXPECT_FALSE(s.pointerHeld);
        EXPECT_FALSE(s.touched);
        EXPECT_EQ(s.knobOffset.x, 0.0f);
        EXPECT_EQ(s.knobOffset.y, 0.0f);
        EXPECT_TRUE(s.pictureCurrent) << "the picture shows the knob at home";
    }
    const std::vector<std::string> driving = DrivingSince(marks[ended]);
    EXPECT_THAT(driving, Not(IsEmpty())) << "letting go sends a stop";
    EXPECT_THAT(driving, Each(kStop));
}

INSTANTIATE_TEST_SUITE_P(
    Endings, WindowLoopRelease,
    ::testing::Values(Ending{"ReleaseInTheAppWindow", false,
                             [](WindowLoop& t, SDL_Point p) {
                                 return std::vector<SDL_Event>{
                                     WindowLoop::Button(SDL_MOUSEBUTTONUP, t.AppId(), p)};
                             },
                             0},
                      // As SDL reports a drag on X11 when the toy window holds the keyboard focus.
                      Ending{"DragAndReleaseReportedForTheToyWindow", true,
                             [](WindowLoop& t, SDL_Point p) {
                                 return std::vector<SDL_Event>{WindowLoop::Button(
                                     SDL_MOUSEBUTTONUP, t.ToyId(), t.InToyWindow(p))};
                             },
                             0},
                      Ending{"FocusLostWithTheButtonStillDown", false,
                             [](WindowLoop& t, SDL_Point) {
                                 return std::vector<SDL_Event>{WindowLoop::WindowEvent(
                                     t.AppId(), SDL_WINDOWEVENT_FOCUS_LOST)};
                             },
                             SDL_BUTTON_LMASK},
                      Ending{"AMoveShowsTheButtonUpWithNoReleaseHeard", false,
                             [](WindowLoop& t, SDL_Point p) {
                                 return std::vector<SDL_Event>{WindowLoop::Motion(t.AppId(), p, 0)};
                             },
                             0},
                      Ending{"ThePointerLeavesTheWindow", false,
                             [](WindowLoop& t, SDL_Point) {
                                 return std::vector<SDL_Event>{
                                     WindowLoop::WindowEvent(t.AppId(), SDL_WINDOWEVENT_LEAVE)};
                             },
                             0}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace drivetest
