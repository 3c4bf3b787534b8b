/*
 * Advances the search by one frame, as a state machine whose main loop is a forward arc, a
 * backward arc and a forward run of about four seconds each. A bump leads through a stop and a
 * correction back into one of the arcs, and a sighting hands the toy over until the chase check
 * gives it back. Timers count on every frame, while speed and tilt ramp only on the command ticks
 * from CheckBLETick. Speed and tilt live on the shared logic object; the state and its timers
 * belong to this one.
 */
#include "engine/Engine.h"
#include "games/FindTheBallLogic.h"

// One frame of the search: the sweep of arcs and runs, backing off after a bump, the chase.

namespace kelvan {

void FindTheBallLogic::RunState() {
    GenericBallLogic& shared = Shared();
    std::int8_t& speed = shared.BX_Speed;
    std::int8_t& tilt = shared.BX_Tilt;
    const float dt = FrameTime();
    switch (state) {
        case GameState::GameState_Intro:
            BX_LEDOFF();
            EventTimer = 0.0f;
            MoveTimer = 0.0f;
            speed = 0;
            tilt = 0;
            Send();
            state = GameState::GameState_WaitStart;
            break;
        case GameState::GameState_WaitStart:
            // Sends on each frame without waiting for a tick; nothing in this switch leaves the
            // state, so the move to Turn has to come from outside it.
            Send();
            break;
        case GameState::GameState_Turn:
            state = GameState::GameState_TurningForwards;
            EventTimer = 0.0f;
            break;
        case GameState::GameState_TurningForwards:
            EventTimer += dt;
            SeenBall_Enable();
            if (CheckBLETick()) {
                // After a backward arc the speed climbs from -60 to 60 in six ticks of 20, while
                // the tilt goes from -100 to 100 in ten.
                speed = AddAndCap(speed, FindTheBall_ForwardAcceleration,
                                  FindTheBall_MaxbackwardSpeed, FindTheBall_MaxForwardSpeed);
                tilt = AddAndCap(tilt, FindTheBall_ForwardTiltAcceleration,
                                 FindTheBall_BackwardMaxHeadTilt, FindTheBall_ForwardMaxHeadTilt);
                // Tested only on a tick, so the arc ends at the first tick at or after 4 s and its
                // last ramp step is still sent.
                if (EventTimer >= 4.0f) {
                    state = GameState::GameState_TurningBackwards;
                    EventTimer = 0.0f;
                }
                Send();
            }
            break;
        case GameState::GameState_TurningBackwards:
            EventTimer += dt;
            SeenBall_Enable();
            if (CheckBLETick()) {
                speed = AddAndCap(speed, FindTheBall_BackwardAcceleration,
                                  FindTheBall_MaxbackwardSpeed, FindTheBall_MaxForwardSpeed);
                tilt = AddAndCap(tilt, FindTheBall_BackwardTiltAcceleration,
                                 FindTheBall_BackwardMaxHeadTilt, FindTheBall_ForwardMaxHeadTilt);
                Send();
                if (EventTimer >= 4.0f) {
                    state = GameState::GameState_DriveForwards;
                    EventTimer = 0.0f;
                    // Picks an index from 0 to 3; a 2, for example, plays sequence 101.
                    const int pick = engine().random().Range(0, DRIVE_FORWARD_CHOICES);
                    FindTheBall_PlaySequence(
                        DriveForward_Animations[static_cast<std::size_t>(pick)]);
                }
            }
            break;
        case GameState::GameState_DriveForwards:
            EventTimer += dt;
            SeenBall_Enable();
            if (CheckBLETick()) {
                // The step of 5 makes this a slow turnaround: from the -60 the backward arc
                // leaves, it takes 12 ticks to reach 0 and 24 to reach 60.
                speed =
                    AddAndCap(speed, 5, FindTheBall_MaxbackwardSpeed, FindTheBall_MaxForwardSpeed);
                tilt = AddAndCap(tilt, FindTheBall_ForwardTiltAcceleration,
                                 FindTheBall_BackwardMaxHeadTilt, FindTheBall_ForwardMaxHeadTilt);
                Send();
            }
            if (EventTimer >= DriveForwardMaxTime) {
                state = GameState::GameState_TurningForwards;
                EventTimer = 0.0f;
            }
            break;
        case GameState::GameState_ReverseDirection:
            // The direction has to be saved before the speed is zeroed, as the correction steers
            // by it; a speed of 0 counts as backward.
            BX_SpeedDir = speed > 0 ? 1 : 0;
            speed = 0;
            tilt = 0;
            Send();
            state = GameState::GameState_ReverseStill;
            EventTimer = 0.0f;
            break;
        case GameState::GameState_ReverseStill:
            EventTimer += dt;
            if (CheckBLETick()) {
                if (speed != 0) {
                    speed = BX_SpeedDir == 1 ? AddAndCap(speed, -5, 0, 40)
                                             : AddAndCap(speed, 5, -40, 0);
                    if (speed == 0) EventTimer = 0.0f;
                } else {
                    // The speed was zeroed on entry, so the first tick already moves on to the
                    // correction.
                    state = GameState::GameState_ReverseCorrection;
                    EventTimer = 0.0f;
                }
            }
            break;
        case GameState::GameState_ReverseCorrection:
            EventTimer += dt;
            if (CheckBLETick()) {
                // Backs away from the bump: after a forward hit the speed goes 0, -5, -10 and so
                // on, reaching -40 in eight ticks. After 3 s the sweep resumes with the arc that
                // keeps this direction.
                speed = AddAndCap(speed, BX_SpeedDir == 1 ? -5 : 5, -40, 40);
                if (EventTimer >= 3.0f) {
                    EventTimer = 0.0f;
                    state = BX_SpeedDir == 1 ? GameState::GameState_TurningBackwards
                                             : GameState::GameState_TurningForwards;
                }
                Send();
            }
            break;
        case GameState::GameState_SeenBall:
            // The toy drives itself here: no tick, no command, no light refresh.
            if (BX_ChaseMode_WaitToTakeControlBack()) {
                state = GameState::GameState_TurningForwards;
                speed = 0;
                SeenBall_Enable();
            }
            // A find is reported through BallFoundState; the return value is false in every case.
            SeenBallLogic();
            break;
        default:
            break;
    }
}

}  // namespace kelvan
