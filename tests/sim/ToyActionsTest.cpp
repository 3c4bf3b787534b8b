/*
 * Drives sim::ApplyToyAction, which turns an action name and three numbers into a change of a
 * sim::VirtualWorld. A table runs each listed action on a world of its own, steps that world once
 * and then asks a predicate whether the room or the firmware shows the effect. The other tests
 * take the refusals: a bad obstacle index, an obstacle placed on the toy, and a name the simulator
 * does not know.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "sim/ToyActions.h"
#include "sim/VirtualWorld.h"

namespace {

struct ActionCase {
    const char* action;
    double x, y, level;
    std::function<bool(const sim::VirtualWorld&)> holds;
};

TEST(ToyActions, EachNamedActionReachesTheToy) {
    const ActionCase cases[] = {
        {"pick_up", 0, 0, 0, [](const sim::VirtualWorld& w) { return w.room().isHeld(); }},
        {"knock_over", 0, 0, 0,
         [](const sim::VirtualWorld& w) { return w.room().posture() == sim::Posture::OnSide; }},
        {"dock", 0, 0, 0, [](const sim::VirtualWorld& w) { return w.room().isDocked(); }},
        {"ball", 2.0, 1.0, 0,
         [](const sim::VirtualWorld& w) {
             return w.room().ball() == sim::Vec2{2.0, 1.0};
         }},
        {"obstacle", 2.0, 2.0, 1,
         [](const sim::VirtualWorld& w) {
             return w.room().obstacles()[1].Centre() == sim::Vec2{2.0, 2.0};
         }},
        {"squeak", 0, 0, 4,
         [](const sim::VirtualWorld& w) { return w.firmware().squeakLevel() == 4; }},
        // A level from a file far out of range neither wraps round nor goes past the toy's top.
        {"squeak", 0, 0, 256,
         [](const sim::VirtualWorld& w) {
             return w.firmware().squeakLevel() == sim::Firmware::kMaxSqueakLevel;
         }},
    };
    for (const ActionCase& c : cases) {
        // A new world for each case keeps effects apart, so the second squeak case cannot pass on
        // the level the first one left.
        sim::VirtualWorld world;
        const auto done = sim::ApplyToyAction(world, c.action, c.x, c.y, c.level);
        // The text after << is evaluated only when the check fails, so error() is not asked of a
        // successful result.
        EXPECT_TRUE(done.ok()) << c.action << ": " << done.error().text();
        world.Step(0.1);
        EXPECT_TRUE(c.holds(world)) << c.action << " " << c.level;
    }
}

TEST(ToyActions, AnObstacleThatIsNotThereOrWouldStandOnTheToyIsRefused) {
    sim::VirtualWorld world;
    const auto count = static_cast<double>(world.room().obstacles().size());
    // The index travels as a double, so three kinds of wrong value are possible: one past the end,
    // below zero, and not whole.
    for (const double index : {count, -1.0, 0.5}) {
        const auto refused = sim::ApplyToyAction(world, "obstacle", 2.0, 2.0, index);
        ASSERT_FALSE(refused.ok()) << index;
        EXPECT_NE(refused.error().text().find("numbered 0 to"), std::string::npos);
    }
    const sim::Vec2 toy = world.room().toy().position;
    // Index 0 is valid here, so the refusal can only come from the place, and the obstacle must
    // not have moved.
    const auto onToy = sim::ApplyToyAction(world, "obstacle", toy.x, toy.y, 0);
    ASSERT_FALSE(onToy.ok());
    EXPECT_EQ(world.room().obstacles()[0], sim::DefaultFurniture()[0]);
}

TEST(ToyActions, AnUnknownActionIsRefusedByName) {
    sim::VirtualWorld world;
    const auto refused = sim::ApplyToyAction(world, "juggle", 0, 0, 0);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text(), "unknown toy action \"juggle\"");
}

}  // namespace
