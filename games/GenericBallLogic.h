#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Weak.h"

namespace kelvan {

class BLEManager;

// What the toy's two infrared receivers see of the ball.
enum class GameIRState : int {
    GameIRState_NONE = 0,
    GameIRState_IRLEFT = 1,
    GameIRState_IRRIGHT = 2,
    GameIRState_IRCENTER = 3,
};

// The search phase shown by the debug overlays; play stays in SEARCH_SEARCHING.
enum class Search_State : int {
    SEARCH_SEARCHING = 0,
    SEARCH_FORWARDS = 1,
    SEARCH_BACKWARDS = 2,
    SEARCH_FORWARDS_END = 3,
};

// What the two ball games share: the infrared reading as one of four states, the LED pattern
// mirroring it, the command tick, the collision and pause gestures, the ramps, the seen-ball
// window, a one-shot wait and the hand-over of the toy to its own ball chase and back. The
// game scenes call it from their per-frame step; nothing here runs by itself.
class GenericBallLogic : public engine::Component {
  public:
    static constexpr int COLLISION_GESTURE_MASK = 0x40;
    static constexpr int PAUSE_GESTURE_MASK = 0x236;
    static constexpr float CHASE_TIME_LIMIT = 10.0f;
    static constexpr float SEEN_AGAIN_LIMIT = 1.0f;
    static constexpr std::uint8_t LED_OFF_FADE = 128;

    // The ball logic of the running game scene (the last one made), or nullptr.
    static GenericBallLogic* Instance(engine::Engine& engine);
    // Makes this object the Instance, for a scene that carries a second logic object.
    void BecomeInstance();
    // "GameIRState_NONE" and so on, as the debug overlays show the state.
    static std::string GameIRStateName(GameIRState value);

    float BLE_Tick = 0.0f;
    float BLE_TickMax = 0.1f;
    float LED_Tick = 0.0f;
    float LED_TickMax = 0.1f;
    float IRReset_Tick = 0.0f;
    float IRReset_TickMax = 0.3f;
    std::int8_t BX_Speed = 0;
    std::int8_t BX_Tilt = 0;
    std::int8_t BX_SpeedDir = 0;
    bool fallen = false;
    GameIRState gameirstate = GameIRState::GameIRState_NONE;
    GameIRState lastgameirstate = GameIRState::GameIRState_NONE;
    GameIRState savegameirstate = GameIRState::GameIRState_NONE;
    std::int8_t seenagainflag = 0;
    bool seenwindowflag = false;
    bool gameon = false;
    std::int8_t BallFoundState = 0;
    std::uint8_t LED_ON = 255;
    std::uint8_t LED_OFF = 0;
    std::uint8_t LED_DURATION = 0;
    std::string gestureString = "None";
    bool lastLeft = false;
    bool lastRight = false;
    Search_State FindTheBall_SearchState = Search_State::SEARCH_SEARCHING;
    float BXSeenTimer = 0.0f;
    float BXSeenTimerMax = 1.0f;
    float AnimationTimer = 0.0f;
    float AnimationTimerMax = 3.0f;
    int AnimationFlag = 0;
    bool nofindballduringuserinput = false;

    void GenericBallLogic_Reset();
    void BX_SetLED();
    void BX_LEDOFF();
    bool CheckCollisionGesture();
    bool CheckPauseGesture();
    void BX_ResetSpeedTilt();
    void CheckIRState();
    void OnFake_IR_LEFT();
    void OnFake_IR_CENTER();
    void OnFake_IR_RIGHT();
    void OnFake_IR_NONE();
    bool CheckBLETick();
    std::string GetStringValue_SearchState() const;
    void SeenBall_Enable() { seenwindowflag = true; }
    void SeenBall_Disable() { seenwindowflag = false; }
    bool SeenBall_CheckWindow() const { return seenwindowflag; }
    // One ramp step: the sum wraps as a signed byte, then is held to max and then to min.
    static std::int8_t AddAndCap(std::int8_t baseval, std::int8_t amount, std::int8_t min,
                                 std::int8_t max);
    void SetWaitForSequence(float timetowait);
    int CheckWaitSequenceEnded();
    void BX_ChaseMode_Start();
    bool BX_ChaseMode_WaitToTakeControlBack();
    // Ends the toy's own chase: the keep-alives resume and the toy is the app's again.
    void BX_ChaseMode_TakeControlBack();
    bool SeenBallLogic();

  protected:
    void Awake() override;
    // Where the running timers and shared flags live: Instance, or this object without one.
    GenericBallLogic& Shared();
    const GenericBallLogic& Shared() const;
    BLEManager* Link() const;
    float FrameTime() const;

  private:
    void SetFakeIR(GameIRState state);
    // Asks the toy how its chase goes, at most once per drive sampling interval.
    void AskChaseState(BLEManager& link);

    mutable engine::Weak<BLEManager> link_;
    double chaseStateAskedAt_ = -1.0;
};

}  // namespace kelvan
