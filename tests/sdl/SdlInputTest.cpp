#include <gtest/gtest.h>

#include <cmath>

#include "backends/sdl/SdlInput.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/PointerHandlers.h"
#include "engine/ui/Image.h"

namespace sdltest {
namespace {

struct InputFixture : ::testing::Test {
    engine::Engine engine;
    backends::SdlInput input;
    static constexpr int kWindowHeight = 240;

    bool Send(const SDL_Event& event) { return input.Handle(event, engine, kWindowHeight); }
    static SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // The mouse events SDL makes up from a touch.
    static SDL_Event TouchMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = SDL_TOUCH_MOUSEID;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e = Button(type, x, y);
            e.button.which = SDL_TOUCH_MOUSEID;
        }
        return e;
    }
    static SDL_Event Key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        return e;
    }
};

TEST_F(InputFixture, MouseDownBecomesAPointerDownWithYFromTheBottom) {
    EXPECT_TRUE(Send(Button(SDL_MOUSEBUTTONDOWN, 10, 40)));
    engine.StepFrames(1);
    EXPECT_TRUE(engine.input().GetPointerDown());
    EXPECT_FLOAT_EQ(engine.input().pointerPosition().x, 10);
    EXPECT_FLOAT_EQ(engine.input().pointerPosition().y, 200);
}

TEST_F(InputFixture, RightButtonIsNotAPointer) {
    Send(Button(SDL_MOUSEBUTTONDOWN, 10, 40, SDL_BUTTON_RIGHT));
    engine.StepFrames(1);
    EXPECT_FALSE(engine.input().GetPointerDown());
}

TEST_F(InputFixture, PixelScaleMapsWindowPointsToDrawablePixels) {
    input.Handle(Button(SDL_MOUSEBUTTONDOWN, 10, 40), engine, kWindowHeight, 2.0f);
    engine.StepFrames(1);
    EXPECT_FLOAT_EQ(engine.input().pointerPosition().x, 20);
    EXPECT_FLOAT_EQ(engine.input().pointerPosition().y, 400);
}

TEST_F(InputFixture, EscapeIsTheBackKeyAndOtherKeysAreNot) {
    Send(Key(SDLK_a));
    engine.StepFrames(1);
    EXPECT_FALSE(engine.input().GetBackKeyDown());
    Send(Key(SDLK_ESCAPE));
    engine.StepFrames(1);
    EXPECT_TRUE(engine.input().GetBackKeyDown());
}

TEST_F(InputFixture, QuitAndWindowCloseEndTheLoop) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(Send(quit));
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    EXPECT_FALSE(Send(close));
}

// Counts the presses and releases that reach an object covering the whole screen.
class PressCounter : public engine::Component,
                     public engine::PointerDownHandler,
                     public engine::PointerUpHandler {
  public:
    int downs = 0;
    int ups = 0;
    void OnPointerDown(const engine::PointerEventData&) override { ++downs; }
    void OnPointerUp(const engine::PointerEventData&) override { ++ups; }
};

struct TouchFixture : InputFixture {
    PressCounter* counter = nullptr;
    void SetUp() override {
        engine.screen().width = 1280;
        engine.screen().height = 720;
        auto& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& pad = engine.CreateObject("Pad", &canvas);
        pad.rectTransform().Stretch();
        pad.AddComponent<engine::Image>();
        counter = &pad.AddComponent<PressCounter>();
    }
    engine::Vector2 Position() { return engine.input().pointerPosition(); }
};

TEST_F(TouchFixture, AFingerIsThePointerAtItsShareOfTheScreenWithYFromTheBottom) {
    Send(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f));
    engine.StepFrames(1);
    EXPECT_TRUE(engine.input().GetPointerDown());
    EXPECT_FLOAT_EQ(Position().x, 320);
    EXPECT_FLOAT_EQ(Position().y, 180);
    Send(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    engine.StepFrames(1);
    EXPECT_FLOAT_EQ(Position().x, 640);
    EXPECT_FLOAT_EQ(Position().y, 360);
    Send(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    engine.StepFrames(1);
    EXPECT_TRUE(engine.input().GetPointerUp());
    EXPECT_FALSE(engine.input().GetPointer());
    EXPECT_EQ(counter->downs, 1);
    EXPECT_EQ(counter->ups, 1);
}

TEST_F(TouchFixture, TheMouseEventsMadeUpFromATouchAreNotASecondPress) {
    Send(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    Send(TouchMouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    Send(TouchMouse(SDL_MOUSEMOTION, 110, 100));
    engine.StepFrames(1);
    EXPECT_EQ(counter->downs, 1);
    EXPECT_FLOAT_EQ(Position().x, 640) << "the made-up motion does not move the pointer";
    Send(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
    Send(TouchMouse(SDL_MOUSEBUTTONUP, 110, 100));
    engine.StepFrames(1);
    EXPECT_EQ(counter->ups, 1);
}

TEST_F(TouchFixture, TheTouchesMadeUpFromTheMouseAreNotASecondPress) {
    Send(Button(SDL_MOUSEBUTTONDOWN, 100, 100));
    Send(Finger(SDL_FINGERDOWN, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));
    engine.StepFrames(1);
    EXPECT_EQ(counter->downs, 1);
    EXPECT_FLOAT_EQ(Position().x, 100);
}

TEST_F(TouchFixture, EachFingerIsAPointerOfItsOwn) {
    Send(Finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f));
    Send(Finger(SDL_FINGERDOWN, 2, 0.75f, 0.5f));
    Send(Finger(SDL_FINGERMOTION, 2, 0.8f, 0.5f));
    engine.StepFrames(1);
    EXPECT_EQ(counter->downs, 2);
    EXPECT_TRUE(engine.input().IsPointerHeld(0));
    EXPECT_TRUE(engine.input().IsPointerHeld(1));
    EXPECT_FLOAT_EQ(engine.input().PointerPosition(0).x, 320) << "the first finger stays put";
    EXPECT_FLOAT_EQ(engine.input().PointerPosition(1).x, 1024);

    Send(Finger(SDL_FINGERUP, 2, 0.8f, 0.5f));
    engine.StepFrames(1);
    EXPECT_EQ(counter->ups, 1);
    EXPECT_TRUE(engine.input().GetPointer()) << "lifting the second keeps the first down";
    EXPECT_FALSE(engine.input().IsPointerHeld(1));

    Send(Finger(SDL_FINGERUP, 1, 0.25f, 0.5f));
    Send(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    engine.StepFrames(1);
    EXPECT_EQ(counter->ups, 2);
    EXPECT_EQ(counter->downs, 3);
    EXPECT_TRUE(engine.input().GetPointer()) << "a new finger takes the lowest free number";
    EXPECT_FLOAT_EQ(Position().x, 640);
}

TEST_F(TouchFixture, AFingerOutsideTheWindowIsHeldAtItsEdgeAndANanIsIgnored) {
    Send(Finger(SDL_FINGERDOWN, 1, std::nanf(""), 0.5f));
    engine.StepFrames(1);
    EXPECT_EQ(counter->downs, 0);
    Send(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    Send(Finger(SDL_FINGERMOTION, 1, 1.5f, -0.5f));
    engine.StepFrames(1);
    EXPECT_FLOAT_EQ(Position().x, 1280);
    EXPECT_FLOAT_EQ(Position().y, 720);
}

TEST_F(TouchFixture, AFingerHeldWhenTheWindowLosesFocusDoesNotBlockTheNextTouch) {
    Send(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send(lost);
    Send(Finger(SDL_FINGERDOWN, 2, 0.25f, 0.5f));
    engine.StepFrames(1);
    EXPECT_EQ(counter->downs, 2);
    EXPECT_FLOAT_EQ(Position().x, 320);
}

}  // namespace
}  // namespace sdltest
