#include <gtest/gtest.h>

#include "backends/sdl/SdlInput.h"
#include "engine/Engine.h"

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

}  // namespace
}  // namespace sdltest
