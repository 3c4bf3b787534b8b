/*
 * Runs the driving logic of Find the Ball one frame at a time and compares the commands written to
 * the virtual toy. A search goes from Turn to a forward arc, a backward arc and a forward run,
 * then back to the forward arc; a collision leads out of this circle through ReverseStill and
 * ReverseCorrection. Frames last 1/16 s and the moving states act on every second one, so four
 * seconds make 64 frames and 32 drive commands. Many tests skip the way there by setting state,
 * speed, tilt or EventTimer by hand, and each notes a position in the writes before the part it
 * checks.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "games/FindTheBallLogic.h"
#include "protocol/Commands.h"
#include "tests/games/BallLogicFixture.h"

namespace {

using gamestest::BallGameFixture;
using gamestest::Drive;
using kelvan::FindTheBallLogic;
using State = kelvan::FindTheBallLogic::GameState;
namespace Commands = kelvan::Commands;

// The game against the connected virtual toy. Each frame the test says which gesture the toy
// reports, so bumps in the virtual room do not take part.
struct FindTheBallTest : BallGameFixture<FindTheBallLogic> {
    void SetUp() override {
        ConnectToy();
        // A fatal failure inside ConnectToy leaves only that function, so it has to be asked for
        // here before going on without a toy.
        if (HasFatalFailure()) return;
        engine.StepSeconds(0.5);
        // StartLogic puts the game into Intro and the one frame after it moves on, so every test
        // begins in WaitStart with those first writes already behind it.
        logic->StartLogic();
        GameFrame();  // Intro: lights off, a stop, then WaitStart
    }
    // The gesture is set inside the frame, right before the logic reads it, so it replaces
    // whatever the toy has reported by then. Zero means no gesture.
    void GameFrame(int gesture = 0) {
        Frame([&] {
            link->CurrentGesture = gesture;
            logic->FindTheBall_Update();
        });
    }
    void GameFrames(int frames, int gesture = 0) {
        for (int i = 0; i < frames; ++i)
            GameFrame(gesture);
    }
    // Frames until the state changes, at most the given number; the number of frames run.
    int RunWhile(State s, int limit) {
        int frames = 0;
        // The state is looked at before each frame, so the frame that changes it is counted too.
        // The limit keeps a stuck state from hanging the test: the number returned is then the
        // limit, and the caller's check fails.
        while (logic->state == s && frames < limit) {
            GameFrame();
            ++frames;
        }
        return frames;
    }
    static std::vector<Drive> Repeat(Drive d, int times) { return std::vector<Drive>(times, d); }
    static std::vector<Drive> Join(std::vector<Drive> a, const std::vector<Drive>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

TEST_F(FindTheBallTest, IsTheScenesBallLogic) {
    EXPECT_EQ(kelvan::GenericBallLogic::Instance(engine), logic);
    EXPECT_EQ(logic->state, State::GameState_WaitStart);
}

TEST_F(FindTheBallTest, StartingAsksForInfraredReportsAndStops) {
    // Begins in the middle of a search with a find noted, so that each value checked below has to
    // be changed by StartLogic.
    logic->state = State::GameState_TurningForwards;
    logic->foundballstate = true;
    logic->gameirstate = kelvan::GameIRState::GameIRState_IRLEFT;
    const std::size_t mark = Mark();
    logic->StartLogic();
    EXPECT_EQ(WritesSince(mark),
              (std::vector<std::string>{Hex(Commands::SetIRStateReporting(1)),
                                        Hex(Commands::SetRCDrivingSpeedAndDirection(0, 0))}));
    EXPECT_EQ(logic->state, State::GameState_Intro);
    EXPECT_FALSE(logic->foundballstate);
    EXPECT_EQ(logic->gameirstate, kelvan::GameIRState::GameIRState_NONE);
}

TEST_F(FindTheBallTest, RestartStopsAndClearsTheFindWithoutAskingForReports) {
    logic->state = State::GameState_DriveForwards;
    logic->BallFoundState = 1;
    logic->foundballstate = true;
    const std::size_t mark = Mark();
    logic->Restart();
    EXPECT_TRUE(Logged("ReSTART"));
    // The list is compared as a whole: a single stop command, without the request for reports that
    // StartLogic sends before its own.
    EXPECT_EQ(WritesSince(mark),
              (std::vector<std::string>{Hex(Commands::SetRCDrivingSpeedAndDirection(0, 0))}));
    EXPECT_EQ(logic->state, State::GameState_Intro);
    EXPECT_EQ(logic->BallFoundState, 0);
    EXPECT_FALSE(logic->foundballstate);
}

TEST_F(FindTheBallTest, StopAndTheFoundFlagOperations) {
    logic->state = State::GameState_TurningBackwards;
    logic->Stop();
    EXPECT_TRUE(Logged("Stop"));
    EXPECT_EQ(logic->state, State::GameState_Intro);

    logic->SetBallFound();
    EXPECT_TRUE(logic->checkfoundBall());
    // SetBallFound raises only the flag that checkfoundBall reads. BallFoundState is a separate
    // value, so it is set here to show that resetfoundBall clears both.
    logic->BallFoundState = 1;
    logic->resetfoundBall();
    EXPECT_FALSE(logic->checkfoundBall());
    EXPECT_EQ(logic->BallFoundState, 0);
    EXPECT_TRUE(Logged("ReSTART"));
}

TEST_F(FindTheBallTest, IntroTurnsTheLightsOffStopsAndWaits) {
    logic->state = State::GameState_Intro;
    // Speed and tilt are not zero on purpose: Intro has to send a stop whatever they hold, and
    // both timers have to start again from zero.
    logic->BX_Speed = 30;
    logic->BX_Tilt = 30;
    logic->EventTimer = 2.0f;
    logic->MoveTimer = 2.0f;
    const std::size_t mark = Mark();
    GameFrame();
    EXPECT_EQ(WritesSince(mark),
              (std::vector<std::string>{Hex(Commands::SetLED(0, 0, 128, 1, 0, 128, 2, 0, 128)),
                                        Hex(Commands::SetRCDrivingSpeedAndDirection(0, 0))}));
    EXPECT_EQ(logic->state, State::GameState_WaitStart);
    EXPECT_EQ(logic->EventTimer, 0.0f);
    EXPECT_EQ(logic->MoveTimer, 0.0f);
}

TEST_F(FindTheBallTest, WaitingSendsTheCurrentSpeedEveryFrame) {
    logic->BX_Speed = 10;
    logic->BX_Tilt = -10;
    const std::size_t mark = Mark();
    // Three frames give three commands. Waiting sends in every frame, unlike the arcs, which send
    // in every second one.
    GameFrames(3);
    EXPECT_EQ(DrivesSince(mark), Repeat({10, -10}, 3));
}

TEST_F(FindTheBallTest, TheForwardArcRampsUpThenHoldsForFourSeconds) {
    logic->StartSearching();
    EXPECT_EQ(logic->state, State::GameState_Turn);
    std::size_t mark = Mark();
    GameFrame();  // Turn: straight on to the forward arc, nothing sent
    EXPECT_EQ(logic->state, State::GameState_TurningForwards);
    EXPECT_TRUE(DrivesSince(mark).empty());

    mark = Mark();
    const int frames = RunWhile(State::GameState_TurningForwards, 200);
    // 4 s of 1/16 s frames, a tick on every second one: 32 ticks, the last one still sent.
    EXPECT_EQ(frames, 64);
    // Speed and tilt both grow by 20 a tick, speed up to 60 and tilt up to 100. Speed is there at
    // the third tick and tilt at the fifth, and the other 27 of the 32 commands repeat {60, 100}.
    EXPECT_EQ(DrivesSince(mark),
              Join({{20, 20}, {40, 40}, {60, 60}, {60, 80}, {60, 100}}, Repeat({60, 100}, 27)));
    EXPECT_EQ(logic->state, State::GameState_TurningBackwards);
    EXPECT_EQ(logic->EventTimer, 0.0f);
    EXPECT_TRUE(logic->SeenBall_CheckWindow());
}

TEST_F(FindTheBallTest, AWholeSweepRunsForwardArcBackwardArcAndAForwardRun) {
    logic->StartSearching();
    GameFrame();
    RunWhile(State::GameState_TurningForwards, 200);

    std::size_t mark = Mark();
    EXPECT_EQ(RunWhile(State::GameState_TurningBackwards, 200), 64);
    const std::vector<Drive> backward = DrivesSince(mark);
    ASSERT_EQ(backward.size(), 32u);
    // The arc goes on from {60, 100} and takes 20 off both values at each tick. Speed reaches -60
    // at the sixth tick and tilt -100 at the tenth, which is held to the end of the arc.
    EXPECT_EQ(std::vector<Drive>(backward.begin(), backward.begin() + 6),
              (std::vector<Drive>{{40, 80}, {20, 60}, {0, 40}, {-20, 20}, {-40, 0}, {-60, -20}}));
    EXPECT_EQ(backward.back(), (Drive{-60, -100}));
    ASSERT_EQ(SequencesSince(mark).size(), 1u);
    EXPECT_EQ(logic->state, State::GameState_DriveForwards);

    mark = Mark();
    EXPECT_EQ(RunWhile(State::GameState_DriveForwards, 200), 64);
    const std::vector<Drive> run = DrivesSince(mark);
    ASSERT_EQ(run.size(), 32u);
    // From {-60, -100} speed now rises by only 5 a tick and tilt by 20. Tilt needs 10 ticks and
    // speed 24 to reach {60, 100}, so both arrive within the 32 ticks of the run.
    EXPECT_EQ(std::vector<Drive>(run.begin(), run.begin() + 3),
              (std::vector<Drive>{{-55, -80}, {-50, -60}, {-45, -40}}));
    EXPECT_EQ(run.back(), (Drive{60, 100}));
    EXPECT_EQ(logic->state, State::GameState_TurningForwards);
    EXPECT_TRUE(SequencesSince(mark).empty());

    mark = Mark();
    // Two frames hold one tick. The forward arc starts at its full values this time, as the run
    // has already reached them, so there is no ramp.
    GameFrames(2);
    EXPECT_EQ(DrivesSince(mark), (std::vector<Drive>{{60, 100}}));
}

TEST_F(FindTheBallTest, AForwardRunPlaysOneOfTheFirstFourDriveSequences) {
    std::multiset<int> played;
    for (int i = 0; i < 200; ++i) {
        logic->state = State::GameState_TurningBackwards;
        // Four seconds is the full length of the arc, so the next tick ends it. Two frames are
        // enough, as one of them is a tick.
        logic->EventTimer = 4.0f;
        const std::size_t mark = Mark();
        GameFrames(2);
        const std::vector<int> ids = SequencesSince(mark);
        ASSERT_EQ(ids.size(), 1u) << "arc " << i;
        played.insert(ids.front());
        EXPECT_EQ(logic->sequenceFlag, 0);
    }
    // 103 is the id right after the four wanted ones, so this catches a random range that reaches
    // one too far.
    EXPECT_EQ(played.count(103), 0u);
    for (int id : {99, 100, 101, 102})
        EXPECT_GT(played.count(id), 0u) << id;
    EXPECT_EQ(played.size(), 200u);
    EXPECT_TRUE(Logged("SEQUENCE START"));
}

TEST_F(FindTheBallTest, TheSameSeedPicksTheSameDriveSequences) {
    const auto picks = [&] {
        // Seeding inside the function puts the generator back to the same start on every call, so
        // the second call has to repeat the first one's twenty picks.
        engine.random().Seed(7);
        std::vector<int> ids;
        for (int i = 0; i < 20; ++i) {
            logic->state = State::GameState_TurningBackwards;
            logic->EventTimer = 4.0f;
            const std::size_t mark = Mark();
            GameFrames(2);
            for (int id : SequencesSince(mark))
                ids.push_back(id);
        }
        return ids;
    };
    const std::vector<int> first = picks();
    EXPECT_EQ(first.size(), 20u);
    EXPECT_EQ(picks(), first);
}

// One row of the collision table. The speed at the moment of the bump decides both which way the
// toy backs off and which arc follows.
struct CollisionCase {
    const char* name;
    int speed;          // when the toy bumps into something
    int step;           // the backing-off step per tick
    State resumes;      // the arc after the 3 s of backing off
    Drive resumeFirst;  // the first command of that arc
};

TEST_F(FindTheBallTest, ACollisionStopsBacksOffStraightForThreeSecondsAndResumesTheSweep) {
    // Standing still is treated like reversing: the toy backs off forwards. The first command of
    // the arc goes on from the backing-off speed with tilt 0, so {-40, 0} becomes {-60, -20} and
    // {40, 0} becomes {60, 20}.
    const std::vector<CollisionCase> cases = {
        {"driving forward at 60", 60, -5, State::GameState_TurningBackwards, {-60, -20}},
        {"standing still", 0, 5, State::GameState_TurningForwards, {60, 20}},
        {"reversing at -40", -40, 5, State::GameState_TurningForwards, {60, 20}},
    };
    for (const CollisionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The same state is used for every row, even the reversing one, so the direction of
        // backing off has to come from the speed and not from the arc.
        logic->state = State::GameState_TurningForwards;
        logic->BX_Speed = static_cast<std::int8_t>(c.speed);
        logic->BX_Tilt = 60;
        std::size_t mark = Mark();
        // 0x40 is the collision gesture. This one frame has to clear it, send the stop and change
        // the state.
        GameFrame(0x40);
        EXPECT_EQ(link->CurrentGesture, 0);
        EXPECT_EQ(logic->gestureString, "Collision");
        EXPECT_EQ(DrivesSince(mark), (std::vector<Drive>{{0, 0}}));
        EXPECT_EQ(logic->state, State::GameState_ReverseStill);
        EXPECT_EQ(logic->BX_SpeedDir, c.speed > 0 ? 1 : 0);

        // The speed is 0 already, so the first tick moves on, sending nothing.
        mark = Mark();
        RunWhile(State::GameState_ReverseStill, 10);
        EXPECT_TRUE(DrivesSince(mark).empty());
        EXPECT_EQ(logic->state, State::GameState_ReverseCorrection);

        mark = Mark();
        RunWhile(State::GameState_ReverseCorrection, 100);
        // 3 s at a tick every 1/8 s: 24 commands, the last one as the arc takes over.
        std::vector<Drive> expected;
        // The speed moves by one step a tick for eight ticks, for example -5, -10 and so on to
        // -40, with tilt at 0 so the toy backs off straight. The 16 commands after that hold the
        // last speed, which makes 24.
        for (int i = 1; i <= 8; ++i)
            expected.push_back({c.step * i, 0});
        expected = Join(expected, Repeat({c.step * 8, 0}, 16));
        EXPECT_EQ(DrivesSince(mark), expected);
        EXPECT_EQ(logic->state, c.resumes);

        mark = Mark();
        GameFrames(2);
        EXPECT_EQ(DrivesSince(mark), (std::vector<Drive>{c.resumeFirst}));
    }
}

TEST_F(FindTheBallTest, APauseGestureFreezesTheGameAndSendsNothing) {
    // The last value joins a pause bit with the collision bit 0x40, and the pause has to win: no
    // stop is sent and the state stays.
    for (int bits : {0x0002, 0x0004, 0x0010, 0x0020, 0x0200, 0x0240}) {
        SCOPED_TRACE(bits);
        for (State s : {State::GameState_WaitStart, State::GameState_TurningForwards,
                        State::GameState_ReverseDirection, State::GameState_Intro}) {
            logic->state = s;
            // A value other than zero shows that the timer neither runs on nor is reset while the
            // game is paused.
            logic->EventTimer = 1.0f;
            const std::size_t mark = Mark();
            GameFrames(4, bits);
            // Only the link's own keep-alive may go out.
            for (const std::string& w : WritesSince(mark))
                EXPECT_EQ(w, Hex(Commands::SendKeepalive())) << static_cast<int>(s);
            EXPECT_EQ(logic->state, s);
            EXPECT_EQ(logic->EventTimer, 1.0f);
            EXPECT_EQ(logic->gestureString, "Pause");
        }
    }
    logic->state = State::GameState_WaitStart;
    const std::size_t mark = Mark();
    GameFrame(0x0008);  // upright again: the game goes on
    EXPECT_EQ(DrivesSince(mark).size(), 1u);
}

TEST_F(FindTheBallTest, AFoundBallStopsTheGame) {
    logic->SetBallFound();
    logic->state = State::GameState_WaitStart;
    const std::size_t mark = Mark();
    // The collision gesture would normally send a stop and change the state. Here gestureString
    // stays at "None", so the gesture is not even evaluated once the ball is found.
    GameFrames(3, 0x40);
    EXPECT_TRUE(WritesSince(mark).empty());
    EXPECT_EQ(logic->state, State::GameState_WaitStart);
    EXPECT_EQ(logic->gestureString, "None");
}

TEST_F(FindTheBallTest, DuringTheChaseNothingIsSentAndControlReturnsToTheForwardArc) {
    logic->state = State::GameState_TurningBackwards;
    logic->BX_Speed = -40;
    logic->BX_Tilt = -60;
    logic->EventTimer = 2.5f;
    logic->state = State::GameState_SeenBall;
    logic->BX_ChaseMode_Start();
    const std::size_t mark = Mark();
    const int frames = RunWhile(State::GameState_SeenBall, 200);
    // 81 frames of 1/16 s are just over five seconds. The state of the chase is requested once in
    // each of them.
    EXPECT_EQ(frames, 81);  // the chase limit, about 5 s without a sighting
    EXPECT_EQ(CountSince(mark, Commands::RequestChaseModeState()), frames);
    // The first two characters of the hex text are the first byte of the command. Comparing only
    // these finds a light command whatever colours it carries.
    const std::string lights = Hex(Commands::SetLED(0, 0, 0)).substr(0, 2);
    for (const std::string& w : WritesSince(mark))
        EXPECT_FALSE(w.starts_with(lights + " ")) << w;
    EXPECT_TRUE(DrivesSince(mark).empty());
    EXPECT_EQ(logic->state, State::GameState_TurningForwards);
    // Only the speed is set to zero. Tilt and EventTimer keep the values from before the chase, so
    // the forward arc goes on with 2.5 s already used.
    EXPECT_EQ(logic->BX_Speed, 0);
    EXPECT_EQ(logic->BX_Tilt, -60);
    EXPECT_EQ(logic->EventTimer, 2.5f);
    EXPECT_EQ(logic->BallFoundState, 0);
    EXPECT_TRUE(link->isStayingInAppMode);
}

TEST_F(FindTheBallTest, TheSequenceEndIsNoted) {
    logic->FindTheBall_PlaySequence(100);
    EXPECT_EQ(logic->sequenceFlag, 0);
    logic->sequenceEnded();
    EXPECT_EQ(logic->sequenceFlag, 1);
    EXPECT_TRUE(Logged("SEQUENCE ENDED"));
    // Set by hand so that the reset can be seen: sequenceStart has to clear both this timer and
    // the flag raised by sequenceEnded.
    logic->FakeSequenceTimer = 3.0f;
    logic->sequenceStart();
    EXPECT_EQ(logic->sequenceFlag, 0);
    EXPECT_EQ(logic->FakeSequenceTimer, 0.0f);
}

}  // namespace
