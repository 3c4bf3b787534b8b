#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>

#include "protocol/Commands.h"
#include "tests/toywindow/ToyWorld.h"
#include "toywindow/Palette.h"
#include "toywindow/ToyWindow.h"

namespace toywindowtest {
namespace {

using toywindow::Point;
using toywindow::Rgba;
using toywindow::ToyWindow;
using toywindow::ToyWindowView;

Uint32 Packed(Rgba c) {
    return (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b;
}

// The toy window on SDL's dummy driver with the software renderer, drawn on demand.
class ToyWindowDrawing : public ::testing::Test {
  protected:
    static std::unique_ptr<ToyWindow> Open(sim::VirtualWorld& world) {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ToyWindow::Options options;
        options.software = true;
        return std::make_unique<ToyWindow>(world, options);
    }
    // The pixel at window coordinates, as 0xRRGGBB.
    Uint32 PixelAt(Point at) const {
        Uint32 argb = 0;
        const SDL_Rect one{static_cast<int>(at.x), static_cast<int>(at.y), 1, 1};
        SDL_RenderReadPixels(window->renderer(), &one, SDL_PIXELFORMAT_ARGB8888, &argb, 4);
        return argb & 0xFFFFFFu;
    }
    Point Where(sim::Vec2 metres) const { return window->model().mapping().ToWindow(metres); }
    SDL_Event MouseButton(Uint32 type, Uint32 windowId, Point at) const {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = windowId;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = static_cast<int>(at.x);
        event.button.y = static_cast<int>(at.y);
        return event;
    }
    Point CentreOf(toywindow::Control control) const {
        for (const auto& button : window->model().Buttons())
            if (button.control == control) return button.rect.Centre();
        ADD_FAILURE() << "no such button";
        return {};
    }

    ToyWorld toy;
    std::unique_ptr<ToyWindow> window = Open(toy.world);
};

TEST_F(ToyWindowDrawing, BallIsDrawnWhereItLies) {
    const sim::Vec2 first = toy.world.room().ball();
    window->Draw();
    EXPECT_EQ(PixelAt(Where(first)), Packed(toywindow::palette::kBall));

    const sim::Vec2 moved{2.0, 0.6};
    toy.world.control().MoveBall(moved);
    window->Draw();
    EXPECT_EQ(PixelAt(Where(moved)), Packed(toywindow::palette::kBall));
    EXPECT_NE(PixelAt(Where(first)), Packed(toywindow::palette::kBall));
}

TEST_F(ToyWindowDrawing, TheReceiversViewsShowFaintlyAndLightUpWhenTheySeeTheBall) {
    toy.world.control().PlaceToy({{1.0, 1.2}, 0.0});
    toy.world.control().MoveBall({3.7, 0.2});  // out of both views
    const sim::Vec2 toyAt = toy.world.room().toy().position;
    // Points only the left receiver's view covers, only the right one's, and neither's.
    const Point left = Where(toyAt + sim::HeadingVector(35.0) * 0.8);
    const Point right = Where(toyAt + sim::HeadingVector(-35.0) * 0.8);
    const Point behind = Where(toyAt + sim::HeadingVector(180.0) * 0.6);
    window->Draw();
    const Uint32 floor = Packed(toywindow::palette::kFloor);
    const Uint32 idle = PixelAt(left);
    EXPECT_NE(idle, floor);
    EXPECT_EQ(PixelAt(right), idle);
    EXPECT_EQ(PixelAt(behind), floor);
    // The ball ahead-left: the left view lights up, the right one stays faint.
    toy.world.control().MoveBall(toyAt + sim::HeadingVector(30.0) * 1.2);
    ASSERT_TRUE(toy.world.room().Sees(sim::Receiver::Left));
    ASSERT_FALSE(toy.world.room().Sees(sim::Receiver::Right));
    window->Draw();
    EXPECT_NE(PixelAt(left), idle);
    EXPECT_NE(PixelAt(left), floor);
    EXPECT_EQ(PixelAt(right), idle);
    // Held up, the toy sees nothing and no view is drawn.
    toy.world.control().PickUp();
    window->Draw();
    EXPECT_EQ(PixelAt(left), floor);
}

TEST_F(ToyWindowDrawing, FurnitureIsDrawnWhereItStands) {
    const sim::Vec2 first = toy.world.room().obstacles()[1].Centre();
    window->Draw();
    EXPECT_EQ(PixelAt(Where(first)), Packed(toywindow::palette::kObstacleTop));
    const sim::Vec2 moved{2.2, 2.0};
    ASSERT_TRUE(toy.world.control().MoveObstacle(1, moved));
    window->Draw();
    EXPECT_EQ(PixelAt(Where(moved)), Packed(toywindow::palette::kObstacleTop));
    EXPECT_NE(PixelAt(Where(first)), Packed(toywindow::palette::kObstacleTop));
}

TEST_F(ToyWindowDrawing, LightsShowInTheirColours) {
    toy.Connect();
    toy.Send(kelvan::Commands::SetLED(0, 255, 0, 1, 0, 0, 2, 255, 0));
    window->Draw();
    EXPECT_EQ(PixelAt(ToyWindowView::StatusLedCentre(0)), Packed(toywindow::kLedLit));
    EXPECT_EQ(PixelAt(ToyWindowView::StatusLedCentre(1)), Packed(toywindow::kLedOff));
    EXPECT_EQ(PixelAt(ToyWindowView::StatusLedCentre(2)), Packed(toywindow::kLedLit));
}

TEST_F(ToyWindowDrawing, ToyBodyShowsWhetherItIsUprightFallenOrAsleep) {
    const Point centre = Where(toy.world.room().toy().position);
    window->Draw();
    EXPECT_EQ(PixelAt(centre), Packed(toywindow::palette::kToyBody));
    toy.world.control().KnockOver(sim::Posture::OnSide);
    window->Draw();
    EXPECT_EQ(PixelAt(centre), Packed(toywindow::palette::kToyFallen));
    toy.world.control().SetUpright();
    toy.world.control().PowerOff();
    window->Draw();
    EXPECT_EQ(PixelAt(centre), Packed(toywindow::palette::kToyAsleep));
}

TEST_F(ToyWindowDrawing, DockIsDrawnWhereTheRoomHasIt) {
    const sim::Pose& dock = toy.world.room().dock();
    window->Draw();
    const float rim = window->model().mapping().ToPixels(sim::kDockRadius) - 1.0f;
    // The rim on the dock's open side, away from its charging wall.
    const Point open = Where(dock.position + sim::HeadingVector(dock.headingDegrees) *
                                                 (rim / window->model().mapping().ToPixels(1.0)));
    EXPECT_EQ(PixelAt(open), Packed(toywindow::palette::kDock));
}

TEST_F(ToyWindowDrawing, ClicksInItsOwnWindowReachTheToy) {
    const Point pickUp = CentreOf(toywindow::Control::PickUp);
    SDL_Event down = MouseButton(SDL_MOUSEBUTTONDOWN, window->windowId(), pickUp);
    SDL_Event up = MouseButton(SDL_MOUSEBUTTONUP, window->windowId(), pickUp);
    EXPECT_TRUE(window->HandleEvent(down));
    EXPECT_TRUE(window->HandleEvent(up));
    EXPECT_TRUE(toy.world.room().isHeld());
}

TEST_F(ToyWindowDrawing, EventsOfOtherWindowsAreLeftForThem) {
    const Point pickUp = CentreOf(toywindow::Control::PickUp);
    const Uint32 other = window->windowId() + 1;
    SDL_Event down = MouseButton(SDL_MOUSEBUTTONDOWN, other, pickUp);
    SDL_Event up = MouseButton(SDL_MOUSEBUTTONUP, other, pickUp);
    EXPECT_FALSE(window->HandleEvent(down));
    EXPECT_FALSE(window->HandleEvent(up));
    EXPECT_FALSE(toy.world.room().isHeld());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(window->HandleEvent(quit));
}

TEST_F(ToyWindowDrawing, ClosingHidesItAndF2BringsItBack) {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = window->windowId();
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    EXPECT_TRUE(window->HandleEvent(close));
    EXPECT_FALSE(window->shown());

    SDL_Event f2{};
    f2.type = SDL_KEYDOWN;
    f2.key.windowID = window->windowId() + 1;  // pressed in the app's window
    f2.key.keysym.sym = SDLK_F2;
    EXPECT_TRUE(window->HandleEvent(f2));
    EXPECT_TRUE(window->shown());
}

}  // namespace
}  // namespace toywindowtest
