#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/Commands.h"
#include "tests/games/BallLogicFixture.h"

namespace {

using gamestest::BallLogicFixture;
using kelvan::GameIRState;
namespace Commands = kelvan::Commands;

// The ball logic against the connected virtual toy, reading what reaches the toy.
struct ConnectedBallLogic : BallLogicFixture {
    void SetUp() override {
        ConnectToy();
        if (HasFatalFailure()) return;
        engine.StepSeconds(0.5);
    }
    std::vector<std::string> LightsSince(std::size_t mark) const {
        const std::string opcode = Hex(Commands::SetLED(0, 0, 0)).substr(0, 2);
        std::vector<std::string> out;
        for (const std::string& w : WritesSince(mark))
            if (w.starts_with(opcode + " ")) out.push_back(w);
        return out;
    }
};

struct LedCase {
    GameIRState state;
    int led0, led1, led2;  // 1 for on
};

TEST_F(ConnectedBallLogic, TheLightsMirrorWhatTheReceiversSee) {
    const std::vector<LedCase> cases = {
        {GameIRState::GameIRState_NONE, 0, 1, 0},
        {GameIRState::GameIRState_IRLEFT, 1, 1, 0},
        {GameIRState::GameIRState_IRRIGHT, 1, 1, 0},
        {GameIRState::GameIRState_IRCENTER, 1, 1, 1},
    };
    logic->LED_DURATION = 7;
    for (const LedCase& c : cases) {
        const auto level = [&](int on) { return on ? logic->LED_ON : logic->LED_OFF; };
        const std::size_t mark = Mark();
        logic->gameirstate = c.state;
        logic->BX_SetLED();
        EXPECT_EQ(LightsSince(mark),
                  (std::vector<std::string>{Hex(Commands::SetLED(
                      0, level(c.led0), 7, 1, level(c.led1), 7, 2, level(c.led2), 7))}))
            << static_cast<int>(c.state);
    }
    const std::size_t mark = Mark();
    logic->gameirstate = static_cast<GameIRState>(4);
    logic->BX_SetLED();
    EXPECT_TRUE(LightsSince(mark).empty());
}

TEST_F(ConnectedBallLogic, LightsOffFadesAllThree) {
    const std::size_t mark = Mark();
    logic->BX_LEDOFF();
    EXPECT_EQ(LightsSince(mark),
              (std::vector<std::string>{Hex(Commands::SetLED(0, 0, 128, 1, 0, 128, 2, 0, 128))}));
}

TEST_F(ConnectedBallLogic, TheCommandTickComesEveryTenthOfASecondAndLightsFillTheGaps) {
    const std::size_t mark = Mark();
    std::vector<bool> ticks;
    std::vector<std::size_t> lightsAfter;
    for (int i = 0; i < 8; ++i)
        Frame([&] {
            ticks.push_back(logic->CheckBLETick());
            lightsAfter.push_back(LightsSince(mark).size());
        });
    // 1/16 s frames: the tick on every second frame, the lights on every second frame between.
    EXPECT_EQ(ticks, (std::vector<bool>{false, true, false, true, false, true, false, true}));
    EXPECT_EQ(lightsAfter, (std::vector<std::size_t>{0, 0, 1, 1, 1, 1, 2, 2}));
}

TEST_F(ConnectedBallLogic, ASecondTickCheckInTheSameFrameIsNoTick) {
    Frame([&] { logic->CheckBLETick(); });
    Frame([&] {
        EXPECT_TRUE(logic->CheckBLETick());
        EXPECT_FALSE(logic->CheckBLETick());
    });
}

TEST_F(ConnectedBallLogic, ResettingSpeedAndSteeringStopsTheToy) {
    logic->BX_Speed = 40;
    logic->BX_Tilt = -20;
    const std::size_t mark = Mark();
    logic->BX_ResetSpeedTilt();
    EXPECT_EQ(logic->BX_Speed, 0);
    EXPECT_EQ(logic->BX_Tilt, 0);
    EXPECT_EQ(WritesSince(mark),
              (std::vector<std::string>{Hex(Commands::SetRCDrivingSpeedAndDirection(0, 0))}));
}

TEST_F(ConnectedBallLogic, AChaseLetsTheToyGoAndAsksAfterItEveryFrame) {
    std::size_t mark = Mark();
    logic->BX_ChaseMode_Start();
    EXPECT_EQ(WritesSince(mark), (std::vector<std::string>{Hex(Commands::ExitAppMode())}));
    EXPECT_FALSE(link->isStayingInAppMode);

    mark = Mark();
    for (int i = 0; i < 3; ++i)
        Frame([&] { logic->BX_ChaseMode_WaitToTakeControlBack(); });
    const std::string query = Hex(Commands::RequestChaseModeState());
    int queries = 0;
    for (const std::string& w : WritesSince(mark))
        queries += w == query ? 1 : 0;
    EXPECT_EQ(queries, 3);
}

TEST_F(ConnectedBallLogic, AtSixtyFramesASecondTheChaseIsAskedAfterAtMostOncePer50Ms) {
    logic->BX_ChaseMode_Start();
    const std::size_t mark = Mark();
    hook->onUpdate = [&] { logic->BX_ChaseMode_WaitToTakeControlBack(); };
    for (int i = 0; i < 60; ++i)
        engine.Frame(1.0 / 60.0);
    hook->onUpdate = nullptr;
    const std::string query = Hex(Commands::RequestChaseModeState());
    int queries = 0;
    for (const std::string& w : WritesSince(mark))
        queries += w == query ? 1 : 0;
    // One second of chase: the first query at once, then one each 50 ms (every third frame).
    EXPECT_GE(queries, 19);
    EXPECT_LE(queries, 21);
}

}  // namespace
