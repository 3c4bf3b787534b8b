#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/SdlInput.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/PointerHandlers.h"
#include "engine/ui/Image.h"
#include "tests/support/PointerJournal.h"

namespace sdltest {
namespace {

using PadJournal = testsupport::PointerJournal;

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;

// The app's window of 320×240 points at (100, 100) and a second window of the app at
// (600, 100), on SDL's dummy driver; the mouse reaches a pad over the whole app window
// through SdlInput, as the window loop hands events over.
struct MousePress : ::testing::Test {
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;
    struct Video {
        Video() {
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) ADD_FAILURE() << SDL_GetError();
        }
        ~Video() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    } video;
    WindowPtr app{SDL_CreateWindow("app", 100, 100, kWidth, kHeight, 0)};
    WindowPtr other{SDL_CreateWindow("other", 600, 100, 200, 200, 0)};
    engine::Engine engine;
    backends::SdlInput input{app.get()};
    std::vector<std::string> journal;
    Uint32 sdlHeldButtons = 0;  // what SDL itself records as held

    MousePress() {
        input.heldButtons = [this] { return sdlHeldButtons; };
        engine.screen().width = kWidth;
        engine.screen().height = kHeight;
        auto& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& pad = engine.CreateObject("Pad", &canvas);
        pad.rectTransform().Stretch();
        pad.AddComponent<engine::Image>();
        pad.AddComponent<PadJournal>(journal);
        engine.StepFrames(1);
    }
    Uint32 AppId() const { return SDL_GetWindowID(app.get()); }
    Uint32 OtherId() const { return SDL_GetWindowID(other.get()); }

    static SDL_Event Button(Uint32 type, Uint32 window, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = window;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event Motion(Uint32 window, int x, int y, Uint32 state) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = window;
        e.motion.state = state;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    static SDL_Event Window(Uint32 window, Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window;
        e.window.event = what;
        return e;
    }
    // What the window loop does: an event the other window took reaches the input as taken.
    void Send(const SDL_Event& event, bool takenByTheOtherWindow = false) {
        if (takenByTheOtherWindow)
            input.HandleTaken(event, engine, kHeight);
        else
            input.Handle(event, engine, kHeight);
        engine.StepFrames(1);
    }
    // A press in the middle of the app window, dragged 40 points to the right.
    void PressAndDrag() {
        Send(Button(SDL_MOUSEBUTTONDOWN, AppId(), 160, 120));
        Send(Motion(AppId(), 200, 120, SDL_BUTTON_LMASK));
        ASSERT_TRUE(engine.input().GetPointer());
        ASSERT_EQ(journal, (std::vector<std::string>{"down", "begin", "drag"}));
        journal.clear();
    }
    // Bare moves over the window afterwards, and the pointer as the engine sees it.
    void HoverAcross() {
        for (int x = 200; x >= 20; x -= 30)
            Send(Motion(AppId(), x, 120, 0));
    }
    engine::Vector2 Pointer() { return engine.input().pointerPosition(); }
};

struct Ending {
    const char* what;
    std::function<void(MousePress&)> send;
};

TEST_F(MousePress, APressEndsAtTheFirstSignThatItsButtonIsUpAndHoverNeverDrags) {
    const Ending endings[] = {
        {"a release in the app window",
         [](MousePress& t) { t.Send(Button(SDL_MOUSEBUTTONUP, t.AppId(), 200, 120)); }},
        {"a release reported for the other window, which took it",
         [](MousePress& t) { t.Send(Button(SDL_MOUSEBUTTONUP, t.OtherId(), -300, 120), true); }},
        {"a release reported for the other window, which nobody took",
         [](MousePress& t) { t.Send(Button(SDL_MOUSEBUTTONUP, t.OtherId(), -300, 120)); }},
        {"a release reported for no window",
         [](MousePress& t) { t.Send(Button(SDL_MOUSEBUTTONUP, 0, 0, 0)); }},
        {"a move with the button up",
         [](MousePress& t) { t.Send(Motion(t.AppId(), 210, 120, 0)); }},
        {"a move with the button up, reported for the other window",
         [](MousePress& t) { t.Send(Motion(t.OtherId(), -290, 120, 0), true); }},
        {"a press in the other window (the release was lost)",
         [](MousePress& t) { t.Send(Button(SDL_MOUSEBUTTONDOWN, t.OtherId(), 10, 10), true); }},
        {"a drag out of the window",
         [](MousePress& t) { t.Send(Motion(t.AppId(), 400, 120, SDL_BUTTON_LMASK)); }},
        {"the pointer leaving the window with SDL no longer tracking the button",
         [](MousePress& t) { t.Send(Window(t.AppId(), SDL_WINDOWEVENT_LEAVE)); }},
        {"the loss of focus",
         [](MousePress& t) { t.Send(Window(t.AppId(), SDL_WINDOWEVENT_FOCUS_LOST)); }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.what);
        PressAndDrag();
        ending.send(*this);
        EXPECT_FALSE(engine.input().GetPointer());
        EXPECT_FALSE(input.mouseHeld());
        EXPECT_EQ(journal, (std::vector<std::string>{"up", "end"}));
        journal.clear();
        const engine::Vector2 before = Pointer();
        HoverAcross();
        EXPECT_TRUE(journal.empty()) << "hover drags nothing";
        EXPECT_EQ(Pointer().x, before.x) << "hover moves no pointer of the engine";
        EXPECT_FALSE(engine.input().GetPointer());
        Send(Window(AppId(), SDL_WINDOWEVENT_FOCUS_GAINED));
    }
}

TEST_F(MousePress, AMoveReportedForTheOtherWindowIsReadInTheAppWindowsPoints) {
    Send(Button(SDL_MOUSEBUTTONDOWN, AppId(), 160, 120));
    // (100 + 160, 100 + 120) on the screen is (-340, 120) in the other window at (600, 100).
    Send(Motion(OtherId(), -340 + 30, 120 - 50, SDL_BUTTON_LMASK), true);
    EXPECT_TRUE(engine.input().GetPointer());
    EXPECT_FLOAT_EQ(Pointer().x, 190);
    EXPECT_FLOAT_EQ(Pointer().y, kHeight - 70);
    EXPECT_EQ(journal, (std::vector<std::string>{"down", "begin", "drag"}));
    Send(Button(SDL_MOUSEBUTTONUP, OtherId(), -340 + 30, 120 - 50), true);
    EXPECT_FALSE(engine.input().GetPointer());
    EXPECT_FLOAT_EQ(Pointer().x, 190) << "released where it was";
}

TEST_F(MousePress, AReleaseInTheWindowReportedForTheOtherStillClicks) {
    Send(Button(SDL_MOUSEBUTTONDOWN, AppId(), 160, 120));
    Send(Button(SDL_MOUSEBUTTONUP, OtherId(), -340, 120), true);
    EXPECT_EQ(journal, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(MousePress, APressThatLeavesWhileSdlStillTracksItsButtonEndsWithItsRelease) {
    PressAndDrag();
    sdlHeldButtons = SDL_BUTTON_LMASK;
    Send(Window(AppId(), SDL_WINDOWEVENT_LEAVE));
    EXPECT_TRUE(engine.input().GetPointer()) << "SDL follows it still";
    Send(Motion(OtherId(), -340 + 60, 120, SDL_BUTTON_LMASK), true);
    EXPECT_EQ(journal, (std::vector<std::string>{"drag"}));
    sdlHeldButtons = 0;
    Send(Button(SDL_MOUSEBUTTONUP, OtherId(), -340 + 60, 120), true);
    EXPECT_FALSE(engine.input().GetPointer());
    EXPECT_EQ(journal, (std::vector<std::string>{"drag", "up", "end"}));
}

TEST_F(MousePress, APressBeginsOnlyInTheAppWindow) {
    Send(Button(SDL_MOUSEBUTTONDOWN, OtherId(), 20, 20), true);
    Send(Button(SDL_MOUSEBUTTONDOWN, OtherId(), 20, 20));
    Send(Motion(AppId(), 100, 100, SDL_BUTTON_LMASK));
    Send(Button(SDL_MOUSEBUTTONUP, AppId(), 100, 100));
    EXPECT_TRUE(journal.empty()) << "a drag begun in the other window is none of the app's";
    EXPECT_FALSE(engine.input().GetPointer());
    EXPECT_FALSE(engine.input().GetPointerUp());
}

// Records the mouse's coming over the pad and leaving it.
struct HoverJournal : engine::Component, engine::HoverHandler {
    std::vector<std::string>* journal = nullptr;
    engine::Vector2 at;
    void OnPointerEnter(const engine::PointerEventData& e) override {
        journal->push_back("enter");
        at = e.position;
    }
    void OnPointerExit(const engine::PointerEventData&) override { journal->push_back("exit"); }
};

TEST_F(MousePress, BareMovesOverTheAppWindowHoverItsControlsUntilTheMouseLeaves) {
    std::vector<std::string> hovers;
    auto& hover = engine.Find("Canvas/Pad")->AddComponent<HoverJournal>();
    hover.journal = &hovers;
    Send(Motion(OtherId(), 20, 20, 0));
    EXPECT_TRUE(hovers.empty()) << "a move over the other window";
    Send(Motion(AppId(), 40, 30, 0));
    Send(Motion(AppId(), 50, 30, 0));
    EXPECT_EQ(hovers, (std::vector<std::string>{"enter"}));
    EXPECT_FLOAT_EQ(hover.at.x, 40);
    EXPECT_FLOAT_EQ(hover.at.y, kHeight - 30);
    EXPECT_FLOAT_EQ(engine.input().hoverPosition().x, 50);
    Send(Window(AppId(), SDL_WINDOWEVENT_LEAVE));
    EXPECT_EQ(hovers, (std::vector<std::string>{"enter", "exit"}));
    PressAndDrag();
    EXPECT_EQ(hovers, (std::vector<std::string>{"enter", "exit"})) << "a drag is no hover";
    SDL_Event fromTouch = Motion(AppId(), 60, 30, 0);
    fromTouch.motion.which = SDL_TOUCH_MOUSEID;
    Send(Button(SDL_MOUSEBUTTONUP, AppId(), 200, 120));
    Send(fromTouch);
    EXPECT_EQ(hovers, (std::vector<std::string>{"enter", "exit"})) << "a finger hovers nothing";
}

}  // namespace
}  // namespace sdltest
