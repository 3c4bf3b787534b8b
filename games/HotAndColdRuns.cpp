/*
 * Moves the toy's state machine on by one frame. A hot answer runs through ramp-up, driving and
 * ramp-down, a cold one or a collision through head tilt, backwards and forwards, and both paths
 * end in GameState_WaitStart. The ramps step and send on BLE ticks, while EventTimer adds up frame
 * time between them. The driving, backwards and forwards states share that timer, so the step
 * leading into each one resets it.
 */
#include "engine/Engine.h"
#include "games/HotAndColdLogic.h"

// One frame of Hot and Cold: the hot run, the cold turnaround and the toy's own chase.

namespace kelvan {

namespace {
// One relaxing step toward straight ahead that never swings past it.
std::int8_t Relax(std::int8_t tilt, std::int8_t step) {
    // With step 8, a tilt of 20 goes to 12, then 4, then 0; the last step is cut short instead of
    // reaching -4.
    if (tilt > 0) return static_cast<std::int8_t>(tilt > step ? tilt - step : 0);
    if (tilt < 0) return static_cast<std::int8_t>(tilt < -step ? tilt + step : 0);
    return 0;
}
}  // namespace

void HotAndColdLogic::RunState() {
    GenericBallLogic& shared = Shared();
    // These are references into the shared logic, so a change made here is what Send transmits and
    // what SetSpeedAndTilt overwrites.
    std::int8_t& speed = shared.BX_Speed;
    std::int8_t& tilt = shared.BX_Tilt;
    const float dt = FrameTime();
    switch (state) {
        case GameState::GameState_Intro:
            SeenBall_Disable();
            shared.AnimationFlag = 1;
            if (CheckBLETick()) {
                SetSpeedAndTilt(0, 0);
                Send();
            }
            break;
        case GameState::GameState_WaitStart:
            // The stop is repeated on each tick for as long as the toy waits, which also
            // straightens a tilt left over from a run.
            if (CheckBLETick()) {
                SetSpeedAndTilt(0, 0);
                Send();
            }
            break;
        case GameState::GameState_DrivingRampUpStart:
            if (CheckBLETick()) {
                // Whatever the toy was doing before, the ramp begins from zero speed and straight
                // steering.
                SetSpeedAndTilt(0, 0);
                EventTimer = 0.0f;
                Send();
                state = GameState::GameState_DrivingRampUp;
            }
            break;
        case GameState::GameState_DrivingRampUp:
            // The first run after start keeps the window shut: the ball is still in view.
            if (initialstart) SeenBall_Enable();
            if (CheckBLETick()) {
                // From 0 the speed goes 20, 40, 60, 80, so the fourth tick reaches the maximum and
                // moves on to driving.
                speed = AddAndCap(speed, HotAndCold_HotAcceleration,
                                  HotAndCold_TurnBackwardsMaxSpeed, HotAndCold_HotMaxSpeed);
                // Infrared on the left steers toward negative tilt and on the right toward
                // positive, up to 90 either way. With neither side reported, the steering eases
                // back to straight.
                if (gameirstate == GameIRState::GameIRState_IRLEFT)
                    tilt = AddAndCap(tilt, -HotAndCold_TiltAcceleration, -HotAndCold_MaxHeadTilt,
                                     HotAndCold_MaxHeadTilt);
                else if (gameirstate == GameIRState::GameIRState_IRRIGHT)
                    tilt = AddAndCap(tilt, HotAndCold_TiltAcceleration, -HotAndCold_MaxHeadTilt,
                                     HotAndCold_MaxHeadTilt);
                else
                    tilt = Relax(tilt, TILT_RELAX_STEP);
                if (speed >= HotAndCold_HotMaxSpeed) {
                    speed = HotAndCold_HotMaxSpeed;
                    state = GameState::GameState_Driving;
                    EventTimer = 0.0f;
                }
                Send();
            }
            break;
        case GameState::GameState_Driving:
            if (initialstart) SeenBall_Enable();
            EventTimer += dt;
            // Checked on every frame, not just on ticks. If a tick falls in the frame where the
            // 1.4 seconds run out, it still sends full speed, and the ramp-down starts on a later
            // frame.
            if (EventTimer >= HotAndCold_HotMaxDrivingTime) {
                state = GameState::GameState_DrivingRampDown;
                EventTimer = 0.0f;
            }
            if (CheckBLETick()) {
                speed = HotAndCold_HotMaxSpeed;
                // The infrared side is not consulted at full speed; the toy gradually straightens
                // out from the ramp-up's last steering.
                tilt = Relax(tilt, TILT_RELAX_STEP);
                Send();
            }
            break;
        case GameState::GameState_DrivingRampDown:
            if (CheckBLETick()) {
                // From 80 in steps of 10, seven ticks send 70 down to 10, and the eighth reaches 0
                // and ends the run.
                speed = static_cast<std::int8_t>(speed + HotAndCold_HotDecceleration);
                if (speed > 0) {
                    Send();
                } else {
                    speed = 0;
                    state = GameState::GameState_WaitStart;
                    SeenBall_Enable();
                    // From here on, later ramp-ups and drives open the seen-ball window
                    // themselves.
                    initialstart = true;
                    HotAndCold_Choose();
                    Send();
                }
            }
            break;
        case GameState::GameState_Turn:
            // This state lasts a single frame and sends nothing; the zeroed values are the
            // starting point for the head tilt.
            state = GameState::GameState_TurningTiltHead;
            SetSpeedAndTilt(0, 0);
            EventTimer = 0.0f;
            break;
        case GameState::GameState_TurningTiltHead:
            // The tick is only counted once the answer's wait is over.
            if (CheckWaitSequenceEnded() == 1 && CheckBLETick()) {
                // The toy already backs up while the head turns: speed goes -20, -40, -50 and
                // stays there, while tilt goes 20, 40, 60, 80, 90. The fifth tick therefore leads
                // on to GameState_TurningBackwards.
                speed =
                    AddAndCap(speed, -HotAndCold_TiltAcceleration, HotAndCold_TurnBackwardsMaxSpeed,
                              HotAndCold_TurnForwardsHotMaxSpeed);
                tilt = AddAndCap(tilt, HotAndCold_TiltAcceleration, -HotAndCold_MaxHeadTilt,
                                 HotAndCold_MaxHeadTilt);
                if (tilt >= HotAndCold_MaxHeadTilt) {
                    tilt = HotAndCold_MaxHeadTilt;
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
                // Speed and tilt normally arrive here at their limits, so these steps hold -50 and
                // 90 and each tick repeats them to the toy.
                speed =
                    AddAndCap(speed, -HotAndCold_TiltAcceleration, HotAndCold_TurnBackwardsMaxSpeed,
                              HotAndCold_TurnForwardsHotMaxSpeed);
                tilt = AddAndCap(tilt, HotAndCold_TiltAcceleration, -HotAndCold_MaxHeadTilt,
                                 HotAndCold_MaxHeadTilt);
                // The time is compared on ticks alone, so backing up lasts 3 seconds plus the wait
                // for the next tick.
                if (EventTimer >= HotAndCold_MaxBackwardsTime) {
                    state = GameState::GameState_TurningForwards;
                    EventTimer = 0.0f;
                    // Replaces the step just computed, so this tick sends a stop and the forward
                    // half builds up from zero.
                    SetSpeedAndTilt(0, 0);
                }
                Send();
            }
            break;
        case GameState::GameState_TurningForwards:
            EventTimer += dt;
            SeenBall_Enable();
            if (CheckBLETick()) {
                // The mirror of the backward half: speed climbs 20, 40, 50 while tilt swings -20,
                // -40 and on to -90.
                speed =
                    AddAndCap(speed, HotAndCold_TiltAcceleration, HotAndCold_TurnBackwardsMaxSpeed,
                              HotAndCold_TurnForwardsHotMaxSpeed);
                tilt = AddAndCap(tilt, -HotAndCold_TiltAcceleration, -HotAndCold_MaxHeadTilt,
                                 HotAndCold_MaxHeadTilt);
                if (EventTimer >= HotAndCold_MaxForwardsTime) {
                    state = GameState::GameState_WaitStart;
                    EventTimer = 0.0f;
                    // The last tick sends a stop instead of another step, and the toy then waits
                    // for the player's next answer.
                    SetSpeedAndTilt(0, 0);
                    SeenBall_Enable();
                    HotAndCold_Choose();
                }
                Send();
            }
            break;
        case GameState::GameState_SeenBall:
            // Once this returns true, the toy is back under the app's control: the state returns
            // to waiting and the speed is zeroed before it is sent.
            if (BX_ChaseMode_WaitToTakeControlBack()) {
                state = GameState::GameState_WaitStart;
                speed = 0;
                Send();
                Send();
                SeenBall_Enable();
                HotAndCold_Choose();
            }
            // Runs on each frame of this state, including the one that has just left it.
            SeenBallLogic();
            break;
        // States without a case, such as GameState_FoundBall and GameState_End, send nothing from
        // here.
        default:
            break;
    }
}

}  // namespace kelvan
