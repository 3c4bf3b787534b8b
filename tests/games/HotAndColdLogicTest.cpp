/*
 * Drives the game logic one frame at a time against a connected virtual toy and compares the drive
 * commands, sounds and states that result with exact lists. A test takes a mark, starts a run,
 * gives an answer or sets a state directly, steps frames, and then reads what went out since the
 * mark. A drive is a pair of speed and tilt. Frames last 1/16 s and the regular drive tick is 1/8
 * s, so two frames normally give one entry. The last test needs no toy and checks only the text of
 * the state names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/HotAndColdLogic.h"
#include "protocol/Commands.h"
#include "tests/games/BallLogicFixture.h"

namespace {

using gamestest::BallGameFixture;
using gamestest::Drive;
using kelvan::GameIRState;
using kelvan::HotAndColdLogic;
using State = kelvan::HotAndColdLogic::GameState;
namespace Commands = kelvan::Commands;

// Sequence numbers as SequencesSince reports them: 161 goes out when a run, a turnaround or a
// chase ends and the player is asked, 102 with a hot answer.
constexpr int QUESTION = 161;
constexpr int HOT = 102;

// The game against the connected virtual toy. Each frame the test says which gesture the toy
// reports and what its receivers see, as the scene's infrared check would have left it.
struct HotAndColdTest : BallGameFixture<HotAndColdLogic> {
    // Copied into the logic before each update, so a value set once holds for the following frames
    // until the test changes it.
    GameIRState seen = GameIRState::GameIRState_NONE;

    // A failed assertion inside ConnectToy only returns from that helper, so the failure has to be
    // tested here before the engine is stepped with no toy.
    void SetUp() override {
        ConnectToy();
        if (HasFatalFailure()) return;
        engine.StepSeconds(0.5);
    }
    // Gesture and infrared state are written before the update, so the logic acts on them in the
    // same frame. The gesture falls back to 0 on the next call unless it is passed again.
    void GameFrame(int gesture = 0) {
        Frame([&] {
            link->CurrentGesture = gesture;
            logic->gameirstate = seen;
            logic->HotAndCold_Update();
        });
    }
    void GameFrames(int frames, int gesture = 0) {
        for (int i = 0; i < frames; ++i)
            GameFrame(gesture);
    }
    // Frames until the state is left, at most the given number; the number of frames run.
    int RunWhile(State s, int limit) {
        // The limit keeps a state that never ends from hanging the test. A result equal to the
        // limit can also mean the state was never left, so callers check the new state or the
        // drives as well.
        int frames = 0;
        while (logic->state == s && frames < limit) {
            GameFrame();
            ++frames;
        }
        return frames;
    }
    // The first run after the start, up to the stop that asks the player.
    void PlayFirstRun() {
        logic->HotAndCold_Start();
        // 200 frames are 12.5 s, well beyond the length of a first run.
        for (int i = 0; i < 200 && logic->state != State::GameState_WaitStart; ++i)
            GameFrame();
        ASSERT_EQ(logic->state, State::GameState_WaitStart);
    }
    static std::vector<Drive> Repeat(Drive d, int times) { return std::vector<Drive>(times, d); }
    // The first list is taken by value, so it can be extended and returned without changing the
    // caller's.
    static std::vector<Drive> Join(std::vector<Drive> a, const std::vector<Drive>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

TEST_F(HotAndColdTest, IsTheScenesBallLogicAndStartsInIntro) {
    EXPECT_EQ(kelvan::GenericBallLogic::Instance(engine), logic);
    EXPECT_EQ(logic->state, State::GameState_Intro);
}

TEST_F(HotAndColdTest, IntroKeepsTheWindowShutNoWaitPendingAndTheToyStopped) {
    // Window, wait and speed are all set against what the intro should leave, so the checks below
    // show that the intro itself puts them back. Four frames are two ticks, hence two stops.
    logic->SeenBall_Enable();
    logic->SetWaitForSequence(0.5f);
    logic->BX_Speed = 20;
    const std::size_t mark = Mark();
    GameFrames(4);
    EXPECT_FALSE(logic->SeenBall_CheckWindow());
    EXPECT_EQ(logic->AnimationFlag, 1);
    EXPECT_EQ(DrivesSince(mark), (std::vector<Drive>{{0, 0}, {0, 0}}));
    EXPECT_EQ(logic->state, State::GameState_Intro);
}

// The tilt step is what each ramp tick adds to the steering: negative for a ball on the left,
// positive on the right, and 0 when it is centred or not seen.
struct StartCase {
    const char* name;
    GameIRState seen;
    int tiltStep;
};

TEST_F(HotAndColdTest, TheFirstRunRampsUpSteeringTowardTheBallWithTheWindowShut) {
    const std::vector<StartCase> cases = {
        {"seen on the left", GameIRState::GameIRState_IRLEFT, -20},
        {"seen on the right", GameIRState::GameIRState_IRRIGHT, 20},
        {"seen straight ahead", GameIRState::GameIRState_IRCENTER, 0},
        {"not seen", GameIRState::GameIRState_NONE, 0},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one logic object, so each has to put the state back to the intro before
        // it starts a run.
        logic->state = State::GameState_Intro;
        seen = c.seen;
        std::size_t mark = Mark();
        logic->HotAndCold_Start();
        // The start sends a stop by itself, before any frame has run. The first tick of the run
        // sends another, which is why the next list begins with {0, 0} too.
        EXPECT_EQ(DrivesSince(mark), (std::vector<Drive>{{0, 0}}));
        EXPECT_EQ(logic->state, State::GameState_DrivingRampUpStart);
        EXPECT_FALSE(logic->initialstart);
        EXPECT_EQ(logic->AnimationFlag, 1);

        mark = Mark();
        for (int i = 0; i < 200 && logic->state != State::GameState_Driving; ++i) {
            GameFrame();
            EXPECT_FALSE(logic->SeenBall_CheckWindow());
        }
        // Speed and tilt grow together, 20 a tick. For a ball on the left the fourth step gives a
        // speed of 80 and a tilt of 4 * -20 = -80.
        EXPECT_EQ(DrivesSince(mark), (std::vector<Drive>{{0, 0},
                                                         {20, c.tiltStep},
                                                         {40, 2 * c.tiltStep},
                                                         {60, 3 * c.tiltStep},
                                                         {80, 4 * c.tiltStep}}));
        // The timer restarts on entering the driving state, so the time at full speed does not
        // include the ramp.
        EXPECT_EQ(logic->EventTimer, 0.0f);
    }
}

TEST_F(HotAndColdTest, TheRunHoldsFullSpeedThenRampsDownStopsAndAsksOnce) {
    std::size_t mark = Mark();
    logic->HotAndCold_Start();
    // The limits are upper bounds only. A phase that lasted too long would show up as a wrong
    // number of drives in the list below.
    RunWhile(State::GameState_DrivingRampUpStart, 10);
    RunWhile(State::GameState_DrivingRampUp, 20);
    RunWhile(State::GameState_Driving, 40);
    EXPECT_FALSE(logic->SeenBall_CheckWindow());
    RunWhile(State::GameState_DrivingRampDown, 40);
    // 1.4 s at a tick every 1/8 s: 11 ticks at full speed.
    EXPECT_EQ(DrivesSince(mark),
              Join(Join({{0, 0}, {0, 0}, {20, 0}, {40, 0}, {60, 0}, {80, 0}}, Repeat({80, 0}, 11)),
                   {{70, 0}, {60, 0}, {50, 0}, {40, 0}, {30, 0}, {20, 0}, {10, 0}, {0, 0}}));
    // The ramp down loses 10 a tick, from 80 to 0 in eight ticks, and the question follows once
    // the toy has stopped.
    EXPECT_EQ(SequencesSince(mark), (std::vector<int>{QUESTION}));
    EXPECT_EQ(logic->state, State::GameState_WaitStart);
    EXPECT_TRUE(logic->initialstart);
    // Shut all through the first run, the window opens when the run ends by itself.
    EXPECT_TRUE(logic->SeenBall_CheckWindow());

    // While it waits the logic repeats the stop on each tick, four times in eight frames, but must
    // not ask again.
    mark = Mark();
    GameFrames(8);
    EXPECT_EQ(DrivesSince(mark), Repeat({0, 0}, 4));
    EXPECT_TRUE(SequencesSince(mark).empty());
}

TEST_F(HotAndColdTest, SeenOnTheLeftTheSteeringLeansThenRelaxesWhenCentred) {
    PlayFirstRun();
    // The mark is set before the answer, yet the list below holds a single {0, 0}: unlike the
    // start, a hot answer sends no stop of its own.
    const std::size_t mark = Mark();
    logic->HotAndCold_Hot();
    EXPECT_EQ(SequencesSince(mark), (std::vector<int>{HOT}));
    EXPECT_TRUE(logic->SeenBall_CheckWindow());
    seen = GameIRState::GameIRState_IRLEFT;
    while (logic->state != State::GameState_DrivingRampUp)
        GameFrame();
    while (DrivesSince(mark).size() < 4)
        GameFrame();  // the stop of the run's start and three ticks seen on the left
    seen = GameIRState::GameIRState_IRCENTER;
    // Thirteen drives are the four above and nine with the ball centred. Tilt then eases back by 8
    // a tick, from -60 through -52 down to -4, and the last step ends at 0 instead of overshooting
    // to 4. Speed goes on climbing to 80 meanwhile.
    while (DrivesSince(mark).size() < 13) {
        GameFrame();
        // A hot run keeps the window open throughout, where the first run keeps it shut.
        EXPECT_TRUE(logic->SeenBall_CheckWindow());
    }
    EXPECT_EQ(DrivesSince(mark), (std::vector<Drive>{{0, 0},
                                                     {20, -20},
                                                     {40, -40},
                                                     {60, -60},
                                                     {80, -52},
                                                     {80, -44},
                                                     {80, -36},
                                                     {80, -28},
                                                     {80, -20},
                                                     {80, -12},
                                                     {80, -4},
                                                     {80, 0},
                                                     {80, 0}}));
}

TEST_F(HotAndColdTest, AHotAnswerRunsAtOnceWithoutTheAnswerWait) {
    PlayFirstRun();
    logic->HotAndCold_Hot();
    EXPECT_EQ(logic->state, State::GameState_DrivingRampUpStart);
    // Two frames make one tick, enough for the opening stop and the change to the ramp. With a
    // half second wait, as after a cold answer, no drive would have gone out yet.
    const std::size_t mark = Mark();
    GameFrames(2);
    EXPECT_EQ(DrivesSince(mark), (std::vector<Drive>{{0, 0}}));
    EXPECT_EQ(logic->state, State::GameState_DrivingRampUp);
}

TEST_F(HotAndColdTest, AColdAnswerWaitsHalfASecondThenTurnsAroundBackwardAndForward) {
    PlayFirstRun();
    std::size_t mark = Mark();
    logic->HotAndCold_Cold();
    // The whole list of writes is compared, so the answer sends its sound and nothing else, not
    // even a stop.
    EXPECT_EQ(WritesSince(mark), (std::vector<std::string>{Hex(Commands::StartAudioPlaylist(12))}));
    EXPECT_EQ(logic->state, State::GameState_Turn);
    EXPECT_TRUE(logic->SeenBall_CheckWindow());

    mark = Mark();
    // The turn state lasts a single frame and only hands over to the head tilt.
    GameFrame();
    EXPECT_EQ(logic->state, State::GameState_TurningTiltHead);
    // Half a second of 1/16 s frames counted in the new state: nothing moves.
    GameFrames(7);
    EXPECT_TRUE(DrivesSince(mark).empty());
    // 0 means the wait is still pending; the intro and the start leave 1.
    EXPECT_EQ(logic->AnimationFlag, 0);

    mark = Mark();
    // Each tick takes 20 off the speed and adds 20 to the tilt, and each is held at its own limit:
    // speed stops at -50 on the third tick, tilt at 90 on the fifth.
    RunWhile(State::GameState_TurningTiltHead, 40);
    EXPECT_EQ(DrivesSince(mark),
              (std::vector<Drive>{{-20, 20}, {-40, 40}, {-50, 60}, {-50, 80}, {-50, 90}}));
    EXPECT_EQ(logic->state, State::GameState_TurningBackwards);

    mark = Mark();
    EXPECT_EQ(RunWhile(State::GameState_TurningBackwards, 100), 48);
    // 3 s: 24 ticks, the last one stopping the toy for the forward arc.
    EXPECT_EQ(DrivesSince(mark), Join(Repeat({-50, 90}, 23), {{0, 0}}));

    mark = Mark();
    // The backward arc ended in a stop, so the forward arc ramps up from 0 with both signs turned
    // round. Five ramp ticks, ten at the limit and one stop make the 16.
    EXPECT_EQ(RunWhile(State::GameState_TurningForwards, 100), 32);
    // 2 s: 16 ticks, the last one the stop before asking.
    EXPECT_EQ(DrivesSince(mark), Join(Join({{20, -20}, {40, -40}, {50, -60}, {50, -80}, {50, -90}},
                                           Repeat({50, -90}, 10)),
                                      {{0, 0}}));
    EXPECT_EQ(SequencesSince(mark), (std::vector<int>{QUESTION}));
    EXPECT_EQ(logic->state, State::GameState_WaitStart);
    EXPECT_TRUE(logic->SeenBall_CheckWindow());
}

// The state is written straight into the logic, so a collision can be tried in each one without
// playing up to it.
struct CollisionCase {
    const char* name;
    State during;
};

TEST_F(HotAndColdTest, ACollisionStartsATurnaroundWithoutTheColdSound) {
    const std::vector<CollisionCase> cases = {
        {"forward arc of a turnaround", State::GameState_TurningForwards},
        {"backward arc", State::GameState_TurningBackwards},
        {"hot run", State::GameState_Driving},
        {"waiting for an answer", State::GameState_WaitStart},
    };
    // Played once, before the loop, so that the start is over and no wait is left when the
    // collisions come.
    PlayFirstRun();
    for (const CollisionCase& c : cases) {
        SCOPED_TRACE(c.name);
        logic->state = c.during;
        // Speed, tilt and timer get values other than 0, so the zeros expected after the frame
        // prove that the collision resets them.
        logic->BX_Speed = 40;
        logic->BX_Tilt = -60;
        logic->EventTimer = 1.0f;
        std::size_t mark = Mark();
        GameFrame(0x40);
        // The logic uses up a collision gesture, while a pick-up is left in place for the toy to
        // clear.
        EXPECT_EQ(link->CurrentGesture, 0);
        EXPECT_EQ(logic->state, State::GameState_TurningTiltHead);
        EXPECT_EQ(logic->BX_Speed, 0);
        EXPECT_EQ(logic->BX_Tilt, 0);
        EXPECT_EQ(logic->EventTimer, 0.0f);
        // The collision frame only changes state; the first drive comes with a later tick.
        EXPECT_TRUE(DrivesSince(mark).empty());

        // The last answer's wait ran out long ago: the swing starts on the next tick.
        RunWhile(State::GameState_TurningTiltHead, 40);
        EXPECT_EQ(DrivesSince(mark),
                  (std::vector<Drive>{{-20, 20}, {-40, 40}, {-50, 60}, {-50, 80}, {-50, 90}}));
        // This is the playlist a cold answer sends. A collision shares the turnaround but must
        // leave out that sound.
        EXPECT_EQ(CountSince(mark, Commands::StartAudioPlaylist(12)), 0);
    }
}

TEST_F(HotAndColdTest, ACollisionRightAfterTheStartTurnsWithoutWaiting) {
    // A wait is left pending on purpose: the start has to cancel it. Otherwise three frames, 3/16
    // s, would be too short for the swing's first drive to appear.
    logic->SetWaitForSequence(0.5f);
    logic->HotAndCold_Start();
    const std::size_t mark = Mark();
    GameFrame(0x40);
    GameFrames(2);
    EXPECT_EQ(DrivesSince(mark), (std::vector<Drive>{{-20, 20}}));
}

TEST_F(HotAndColdTest, APickUpStopsTheToyAndAsksForThePromptEveryFrame) {
    // Each value must count as a pick-up by itself. The last, 0x0240, also holds the collision bit
    // 0x40, and the pick-up has to win: the state becomes the wait, not a turnaround.
    for (int bits : {0x0200, 0x0002, 0x0004, 0x0010, 0x0020, 0x0240}) {
        SCOPED_TRACE(bits);
        logic->state = State::GameState_Driving;
        logic->BX_Speed = 80;
        logic->BX_Tilt = 30;
        logic->SeenBall_Enable();
        logic->BXSeenTimer = 2.0f;
        logic->seenagainflag = 1;
        const std::size_t mark = Mark();
        for (int frame = 0; frame < 3; ++frame) {
            logic->fallen = false;  // the scene takes the request each frame
            GameFrame(bits);
            EXPECT_TRUE(logic->fallen) << frame;
        }
        // Three frames give three stops, so a pick-up does not keep to the usual tick of two
        // frames.
        EXPECT_EQ(DrivesSince(mark), Repeat({0, 0}, 3));
        EXPECT_EQ(logic->state, State::GameState_WaitStart);
        EXPECT_FALSE(logic->SeenBall_CheckWindow());
        EXPECT_EQ(logic->BXSeenTimer, 0.0f);
        EXPECT_EQ(logic->seenagainflag, 0);
        EXPECT_EQ(logic->gestureString, "Pause");
        EXPECT_EQ(link->CurrentGesture, bits);  // left for the toy to clear
    }
    // A gesture outside the pick-up set must leave the request alone.
    logic->fallen = false;
    GameFrame(0x0008);
    EXPECT_FALSE(logic->fallen);
}

TEST_F(HotAndColdTest, TheNextTurnStopsAndShutsTheWindow) {
    logic->state = State::GameState_TurningForwards;
    logic->BX_Speed = 50;
    logic->BX_Tilt = -90;
    // The window is open and both chase values are set beforehand, so the checks show that the
    // call clears them. The stop goes out inside the call, with no frame stepped.
    logic->SeenBall_Enable();
    logic->BXSeenTimer = 3.0f;
    logic->seenagainflag = 1;
    const std::size_t mark = Mark();
    logic->HotAndCold_NextTurn();
    EXPECT_EQ(DrivesSince(mark), (std::vector<Drive>{{0, 0}}));
    EXPECT_EQ(logic->state, State::GameState_WaitStart);
    // Asking for the turn from outside shuts the window, while a run that ends by itself opens it.
    EXPECT_FALSE(logic->SeenBall_CheckWindow());
    EXPECT_EQ(logic->BXSeenTimer, 0.0f);
    EXPECT_EQ(logic->seenagainflag, 0);
}

TEST_F(HotAndColdTest, WhenControlComesBackFromAChaseTheToyStopsTwiceAndAsks) {
    PlayFirstRun();
    logic->state = State::GameState_SeenBall;
    logic->BX_Speed = 60;
    logic->BX_Tilt = 40;
    logic->BX_ChaseMode_Start();
    std::size_t mark = Mark();
    // During the toy's own chase the logic sends no drives, which would compete with it, and asks
    // for the chase state once a frame.
    GameFrames(5);
    EXPECT_TRUE(DrivesSince(mark).empty());
    EXPECT_EQ(CountSince(mark, Commands::RequestChaseModeState()), 5);

    mark = Mark();
    link->ChaseModeFoundBall = true;  // the toy's own chase stopped at the ball
    GameFrame();
    // Both stops go out in the one frame, without waiting for ticks. Only the speed is zeroed; the
    // tilt of 40 is kept.
    EXPECT_EQ(DrivesSince(mark), (std::vector<Drive>{{0, 40}, {0, 40}}));
    EXPECT_EQ(SequencesSince(mark), (std::vector<int>{QUESTION}));
    EXPECT_EQ(logic->state, State::GameState_WaitStart);
    EXPECT_EQ(logic->BallFoundState, 1);
    EXPECT_TRUE(logic->SeenBall_CheckWindow());
    EXPECT_TRUE(link->isStayingInAppMode);
}

TEST_F(HotAndColdTest, StatesWithoutBehaviourDoNothing) {
    for (State s : {State::GameState_ReverseDirection, State::GameState_ReverseStill,
                    State::GameState_ReverseCorrection, State::GameState_FoundBall,
                    State::GameState_End, State::GameState_PlayAgain}) {
        logic->state = s;
        // A speed other than 0 would show in a drive if one of these states sent any. Four frames
        // cover two ticks.
        logic->BX_Speed = 30;
        const std::size_t mark = Mark();
        GameFrames(4);
        EXPECT_TRUE(DrivesSince(mark).empty()) << static_cast<int>(s);
        EXPECT_EQ(logic->state, s);
        EXPECT_EQ(logic->BX_Speed, 30);
    }
}

// The position in the list is the value of the state, 0 to 16, so a state added or moved in the
// enumeration has to be added or moved here as well.
TEST(HotAndColdNames, GameStatesByEnumerationName) {
    const std::vector<std::string> names = {"GameState_Intro",
                                            "GameState_WaitStart",
                                            "GameState_ReverseDirection",
                                            "GameState_ReverseStill",
                                            "GameState_ReverseCorrection",
                                            "GameState_DrivingRampUp",
                                            "GameState_DrivingRampUpStart",
                                            "GameState_Driving",
                                            "GameState_DrivingRampDown",
                                            "GameState_Turn",
                                            "GameState_TurningTiltHead",
                                            "GameState_TurningBackwards",
                                            "GameState_TurningForwards",
                                            "GameState_SeenBall",
                                            "GameState_FoundBall",
                                            "GameState_End",
                                            "GameState_PlayAgain"};
    for (int value = 0; value < static_cast<int>(names.size()); ++value)
        EXPECT_EQ(HotAndColdLogic::GameStateName(static_cast<State>(value)), names[value]);
    // Values just past either end come back as their number in text, not as a name.
    EXPECT_EQ(HotAndColdLogic::GameStateName(static_cast<State>(17)), "17");
    EXPECT_EQ(HotAndColdLogic::GameStateName(static_cast<State>(-1)), "-1");
}

}  // namespace
