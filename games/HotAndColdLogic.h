#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "games/GenericBallLogic.h"

namespace kelvan {

// Drives the toy in Hot and Cold: a short run toward the ball's side on a hot answer, a
// backward and forward turnaround on a cold one, then a stop to ask the player again.
class HotAndColdLogic : public GenericBallLogic {
  public:
    enum class GameState : int {
        GameState_Intro = 0,
        GameState_WaitStart = 1,
        GameState_ReverseDirection = 2,
        GameState_ReverseStill = 3,
        GameState_ReverseCorrection = 4,
        GameState_DrivingRampUp = 5,
        GameState_DrivingRampUpStart = 6,
        GameState_Driving = 7,
        GameState_DrivingRampDown = 8,
        GameState_Turn = 9,
        GameState_TurningTiltHead = 10,
        GameState_TurningBackwards = 11,
        GameState_TurningForwards = 12,
        GameState_SeenBall = 13,
        GameState_FoundBall = 14,
        GameState_End = 15,
        GameState_PlayAgain = 16,
    };

    static constexpr std::int8_t HotAndCold_HotAcceleration = 20;
    static constexpr std::int8_t HotAndCold_HotDecceleration = -10;
    static constexpr std::int8_t HotAndCold_HotMaxSpeed = 80;
    static constexpr std::int8_t HotAndCold_TurnBackwardsMaxSpeed = -50;
    static constexpr std::int8_t HotAndCold_TurnForwardsHotMaxSpeed = 50;
    static constexpr float HotAndCold_HotMaxDrivingTime = 1.4f;
    static constexpr std::int8_t HotAndCold_TiltAcceleration = 20;
    static constexpr std::int8_t HotAndCold_MaxHeadTilt = 90;
    static constexpr float HotAndCold_MaxBackwardsTime = 3.0f;
    static constexpr float HotAndCold_MaxForwardsTime = 2.0f;
    // How far the steering relaxes toward straight per tick.
    static constexpr std::int8_t TILT_RELAX_STEP = 8;
    static constexpr float ANSWER_WAIT = 0.5f;
    // The toy's own "cold" sound.
    static constexpr std::uint16_t COLD_PLAYLIST = 12;
    static constexpr std::array<std::uint8_t, 1> HotAndCold_Animations = {161};
    static constexpr std::array<std::uint8_t, 1> Hot_Animations = {102};

    GameState state = GameState::GameState_Intro;
    float EventTimer = 0.0f;
    bool initialstart = false;

    void HotAndCold_Start();
    void HotAndCold_Hot();
    void HotAndCold_Cold();
    void HotAndCold_NextTurn();
    void HotAndCold_Choose();
    void HotAndCold_PlaySequence(std::int16_t index);
    void HotAndCold_Update();

    // "GameState_Intro" and so on, as the debug overlay shows the state.
    static std::string GameStateName(GameState value);

  private:
    void Send();
    // Whether this turn's stop may be left out: the toy was stopped for a turn already, and
    // the last such stop went out less than one BLE update interval ago. While the toy is
    // held a turn comes twice a frame, and a BLE link cannot take that many writes.
    bool StopSentJustNow() const;
    void SetSpeedAndTilt(std::int8_t speed, std::int8_t tilt);
    void RunState();

    // The app time of the last turn's stop; negative before any.
    double turnStopSentAt_ = -1.0;
};

}  // namespace kelvan
