#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "games/GenericBallLogic.h"
#include "toylink/BLEManager.h"

namespace {

// The logic keeps the link it found, yet meets a link that comes later and drops one that goes.
TEST(BallLogicLink, FollowsTheLinkComingAndGoing) {
    engine::Engine engine;
    auto& logic = engine.CreateObject("Logic").AddComponent<kelvan::GenericBallLogic>();
    engine.StepFrames(1);
    EXPECT_FALSE(logic.CheckCollisionGesture());

    auto& linkObject = engine.CreateObject("BLEManager");
    auto& link = linkObject.AddComponent<kelvan::BLEManager>();
    link.CurrentGesture = 0x40;
    EXPECT_TRUE(logic.CheckCollisionGesture());

    engine.Destroy(linkObject);
    EXPECT_FALSE(logic.CheckCollisionGesture());
    engine.StepFrames(1);
    EXPECT_FALSE(logic.CheckCollisionGesture());

    auto& second = engine.CreateObject("BLEManager").AddComponent<kelvan::BLEManager>();
    second.CurrentGesture = 0x0200;
    EXPECT_TRUE(logic.CheckPauseGesture());
}

}  // namespace
