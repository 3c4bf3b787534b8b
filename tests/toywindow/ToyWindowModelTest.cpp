#include <gtest/gtest.h>

#include <algorithm>

#include "tests/toywindow/ToyWorld.h"
#include "toywindow/ToyWindowModel.h"

namespace toywindowtest {
namespace {

using toywindow::Control;
using toywindow::Point;
using toywindow::ToyWindowModel;
using Drag = ToyWindowModel::Drag;

class ToyWindowPointer : public ::testing::Test {
  protected:
    Point Where(sim::Vec2 metres) const { return model.mapping().ToWindow(metres); }
    Point CentreOf(Control control) const {
        for (const auto& button : model.Buttons())
            if (button.control == control) return button.rect.Centre();
        ADD_FAILURE() << "no such button";
        return {};
    }
    void Click(Point at) {
        model.PointerDown(at);
        model.PointerUp(at);
    }
    void DragFromTo(Point from, Point to) {
        model.PointerDown(from);
        model.PointerMove({(from.x + to.x) / 2, (from.y + to.y) / 2});
        model.PointerMove(to);
        model.PointerUp(to);
    }

    ToyWorld toy;
    ToyWindowModel model{toy.world};
};

TEST_F(ToyWindowPointer, RoomMapsOntoTheWindowAndBack) {
    const auto& floor = model.mapping().floor();
    EXPECT_NEAR(Where({0, 0}).x, floor.x, 1e-3);
    EXPECT_NEAR(Where({0, 0}).y, floor.y + floor.h, 1e-3);  // the room's y grows upward
    EXPECT_NEAR(Where({4, 3}).x, floor.x + floor.w, 1e-3);
    EXPECT_NEAR(Where({4, 3}).y, floor.y, 1e-3);
    const sim::Vec2 back = model.mapping().ToRoom(Where({1.25, 2.5}));
    EXPECT_NEAR(back.x, 1.25, 1e-5);
    EXPECT_NEAR(back.y, 2.5, 1e-5);
}

TEST_F(ToyWindowPointer, WholeRoomFitsInsideItsArea) {
    const auto& floor = model.mapping().floor();
    const auto& area = ToyWindowModel::kRoomArea;
    EXPECT_GE(floor.x, area.x);
    EXPECT_GE(floor.y, area.y);
    EXPECT_LE(floor.x + floor.w, area.x + area.w + 1e-3);
    EXPECT_LE(floor.y + floor.h, area.y + area.h + 1e-3);
    EXPECT_NEAR(floor.w / floor.h, 4.0 / 3.0, 1e-4);  // the same scale both ways
}

TEST_F(ToyWindowPointer, DraggingTheBallMovesItWhereThePointerGoes) {
    const sim::Vec2 start = toy.world.room().ball();
    const sim::Vec2 target{2.0, 1.0};
    model.PointerDown(Where(start));
    EXPECT_EQ(model.dragging(), Drag::Ball);
    model.PointerMove(Where(target));
    EXPECT_NEAR(toy.world.room().ball().x, target.x, 0.01);
    EXPECT_NEAR(toy.world.room().ball().y, target.y, 0.01);
    model.PointerUp(Where(target));
    EXPECT_EQ(model.dragging(), Drag::None);
}

TEST_F(ToyWindowPointer, GrabbingTheBallOffCentreDoesNotMakeItJump) {
    const sim::Vec2 start = toy.world.room().ball();
    Point grip = Where(start);
    grip.x += 5;  // within the grab slack, off the centre
    model.PointerDown(grip);
    model.PointerMove(grip);
    EXPECT_NEAR(sim::Distance(toy.world.room().ball(), start), 0.0, 1e-3);
}

TEST_F(ToyWindowPointer, BallDraggedPastAWallStaysInsideTheRoom) {
    struct Case {
        const char* name;
        Point to;
    };
    const auto& floor = model.mapping().floor();
    for (const Case& c : {Case{"left", {floor.x - 80, floor.y + 100}},
                          Case{"right", {floor.x + floor.w + 80, floor.y + 100}},
                          Case{"top", {floor.x + 100, floor.y - 40}},
                          Case{"bottom, over the buttons", {floor.x + 100, 700}}}) {
        ToyWorld fresh;
        ToyWindowModel m(fresh.world);
        m.PointerDown(m.mapping().ToWindow(fresh.world.room().ball()));
        m.PointerMove(c.to);
        m.PointerUp(c.to);
        const sim::Vec2 ball = fresh.world.room().ball();
        EXPECT_GE(ball.x, sim::kBallRadius - 1e-9) << c.name;
        EXPECT_LE(ball.x, fresh.world.room().width() - sim::kBallRadius + 1e-9) << c.name;
        EXPECT_GE(ball.y, sim::kBallRadius - 1e-9) << c.name;
        EXPECT_LE(ball.y, fresh.world.room().height() - sim::kBallRadius + 1e-9) << c.name;
        // It went as far as the wall lets it, along the way the pointer went.
        const sim::Vec2 wanted = m.mapping().ToRoom(c.to);
        const bool reachedAWall = std::abs(ball.x - sim::kBallRadius) < 1e-9 ||
                                  std::abs(ball.x - (4.0 - sim::kBallRadius)) < 1e-9 ||
                                  std::abs(ball.y - sim::kBallRadius) < 1e-9 ||
                                  std::abs(ball.y - (3.0 - sim::kBallRadius)) < 1e-9;
        EXPECT_TRUE(reachedAWall) << c.name << " wanted " << wanted.x << "," << wanted.y;
    }
}

TEST_F(ToyWindowPointer, DraggingTheToyPlacesItKeepingItsHeading) {
    const sim::Pose start = toy.world.room().toy();
    DragFromTo(Where(start.position), Where({2.5, 2.0}));
    EXPECT_NEAR(toy.world.room().toy().position.x, 2.5, 0.01);
    EXPECT_NEAR(toy.world.room().toy().position.y, 2.0, 0.01);
    EXPECT_DOUBLE_EQ(toy.world.room().toy().headingDegrees, start.headingDegrees);
}

TEST_F(ToyWindowPointer, DraggingAPieceOfFurnitureMovesItAndItStopsShortOfTheToy) {
    const sim::Obstacle box = toy.world.room().obstacles()[1];
    model.PointerDown(Where(box.Centre()));
    EXPECT_EQ(model.dragging(), Drag::Obstacle);
    EXPECT_EQ(model.draggedObstacle(), 1u);
    model.PointerMove(Where({2.0, 0.6}));
    EXPECT_NEAR(toy.world.room().obstacles()[1].Centre().x, 2.0, 0.01);
    EXPECT_NEAR(toy.world.room().obstacles()[1].Centre().y, 0.6, 0.01);
    // On to the toy it will not go: it waits where it last stood.
    model.PointerMove(Where(toy.world.room().toy().position));
    model.PointerUp(Where(toy.world.room().toy().position));
    EXPECT_NEAR(toy.world.room().obstacles()[1].Centre().x, 2.0, 0.01);
    EXPECT_EQ(model.dragging(), Drag::None);
    // Past a wall it stays inside the room.
    DragFromTo(Where({2.0, 0.6}),
               {model.mapping().floor().x + model.mapping().floor().w + 60, Where({2.0, 0.6}).y});
    const sim::Obstacle moved = toy.world.room().obstacles()[1];
    EXPECT_NEAR(moved.max.x, toy.world.room().width(), 1e-9);
    EXPECT_NEAR(moved.max.x - moved.min.x, box.max.x - box.min.x, 1e-9);
}

TEST_F(ToyWindowPointer, TheBallInFrontOfFurnitureIsGrabbedBeforeTheFurniture) {
    const sim::Obstacle box = toy.world.room().obstacles()[1];
    const sim::Vec2 edge{box.Centre().x, box.max.y + sim::kBallRadius + 0.005};
    toy.world.control().MoveBall(edge);
    model.PointerDown(Where({edge.x, edge.y - 0.03}));  // on the furniture, within the slack
    EXPECT_EQ(model.dragging(), Drag::Ball);
}

TEST_F(ToyWindowPointer, AFallenToyCannotBeDraggedAndStaysFallen) {
    toy.world.control().KnockOver(sim::Posture::OnBack);
    const sim::Vec2 start = toy.world.room().toy().position;
    DragFromTo(Where(start), Where({2.5, 2.0}));
    EXPECT_EQ(toy.world.room().toy().position, start);
    EXPECT_EQ(toy.world.room().posture(), sim::Posture::OnBack);
}

TEST_F(ToyWindowPointer, WheelTurnsTheToyOnlyWhenOverItAndOnItsWheels) {
    struct Case {
        const char* name;
        bool knockOver;
        sim::Vec2 at;  // from the toy's centre, in metres
        float notches;
        double turn;
    };
    for (const Case& c :
         {Case{"one notch away", false, {0, 0}, 1, 15},
          Case{"two notches back", false, {0.05, 0}, -2, -30},
          Case{"beside the toy", false, {0.5, 0}, 1, 0}, Case{"fallen", true, {0, 0}, 1, 0},
          Case{"no turn at all", false, {0, 0}, 0, 0}}) {
        ToyWorld fresh;
        ToyWindowModel m(fresh.world);
        if (c.knockOver) fresh.world.control().KnockOver(sim::Posture::OnSide);
        const sim::Pose before = fresh.world.room().toy();
        m.Wheel(m.mapping().ToWindow(before.position + c.at), c.notches);
        EXPECT_NEAR(
            sim::WrapDegrees(fresh.world.room().toy().headingDegrees - before.headingDegrees),
            c.turn, 1e-9)
            << c.name;
        EXPECT_EQ(fresh.world.room().toy().position, before.position) << c.name;
    }
}

TEST_F(ToyWindowPointer, ClickOnAButtonPressesIt) {
    Click(CentreOf(Control::PickUp));
    EXPECT_TRUE(toy.world.room().isHeld());
    Click(CentreOf(Control::PickUp));
    EXPECT_FALSE(toy.world.room().isHeld());
}

TEST_F(ToyWindowPointer, ReleasingAwayFromTheButtonPressesNothing) {
    model.PointerDown(CentreOf(Control::PickUp));
    EXPECT_EQ(model.pressed(), Control::PickUp);
    model.PointerMove(CentreOf(Control::Dock));
    model.PointerUp(CentreOf(Control::Dock));
    EXPECT_FALSE(toy.world.room().isHeld());
    EXPECT_FALSE(toy.world.room().isDocked());
    EXPECT_FALSE(model.pressed().has_value());
}

TEST_F(ToyWindowPointer, DisabledButtonNeitherHoversNorPresses) {
    const Point roll = CentreOf(Control::RollOver);
    model.PointerMove(roll);
    EXPECT_FALSE(model.hovered().has_value());
    Click(roll);
    EXPECT_EQ(toy.world.room().posture(), sim::Posture::Upright);
}

TEST_F(ToyWindowPointer, HoverFollowsThePointer) {
    model.PointerMove(CentreOf(Control::Power));
    EXPECT_EQ(model.hovered(), Control::Power);
    model.PointerMove({1, 1});
    EXPECT_FALSE(model.hovered().has_value());
}

TEST_F(ToyWindowPointer, PointerLeavingEndsADragWhereItWas) {
    const sim::Vec2 start = toy.world.room().ball();
    model.PointerDown(Where(start));
    model.PointerMove(Where({2.0, 1.0}));
    model.PointerLeft();
    model.PointerMove(Where({3.0, 0.5}));
    EXPECT_EQ(model.dragging(), Drag::None);
    EXPECT_NEAR(toy.world.room().ball().x, 2.0, 0.01);
}

}  // namespace
}  // namespace toywindowtest
