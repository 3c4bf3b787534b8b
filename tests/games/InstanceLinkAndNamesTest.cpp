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

namespace {

// A scene carrying a second logic object gives the Instance back to its game's.
TEST(BallLogicInstance, TheNewestObjectOrTheOneThatClaimsIt) {
    engine::Engine engine;
    auto& game = engine.CreateObject("Game").AddComponent<kelvan::GenericBallLogic>();
    EXPECT_EQ(kelvan::GenericBallLogic::Instance(engine), &game);
    auto& second = engine.CreateObject("Second").AddComponent<kelvan::GenericBallLogic>();
    EXPECT_EQ(kelvan::GenericBallLogic::Instance(engine), &second);
    game.BecomeInstance();
    EXPECT_EQ(kelvan::GenericBallLogic::Instance(engine), &game);
    engine.Destroy(game.gameObject());
    engine.StepFrames(1);
    EXPECT_EQ(kelvan::GenericBallLogic::Instance(engine), nullptr);
}

TEST(BallLogicNames, InfraredStatesByEnumerationName) {
    using kelvan::GameIRState;
    using kelvan::GenericBallLogic;
    EXPECT_EQ(GenericBallLogic::GameIRStateName(GameIRState::GameIRState_NONE), "GameIRState_NONE");
    EXPECT_EQ(GenericBallLogic::GameIRStateName(GameIRState::GameIRState_IRLEFT),
              "GameIRState_IRLEFT");
    EXPECT_EQ(GenericBallLogic::GameIRStateName(GameIRState::GameIRState_IRRIGHT),
              "GameIRState_IRRIGHT");
    EXPECT_EQ(GenericBallLogic::GameIRStateName(GameIRState::GameIRState_IRCENTER),
              "GameIRState_IRCENTER");
    EXPECT_EQ(GenericBallLogic::GameIRStateName(static_cast<GameIRState>(9)), "9");
}

}  // namespace
