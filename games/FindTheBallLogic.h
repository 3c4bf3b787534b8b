#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/Weak.h"
#include "games/GenericBallLogic.h"

namespace engine {
class GameObject;
}

namespace kelvan {

// Drives the toy in Find the Ball: a sweep of forward and backward arcs and forward runs,
// backing off after a bump, and the toy's own chase once the scene has sighted the ball.
class FindTheBallLogic : public GenericBallLogic {
  public:
    enum class GameState : int {
        GameState_Intro = 0,
        GameState_WaitStart = 1,
        GameState_ReverseDirection = 2,
        GameState_ReverseStill = 3,
        GameState_ReverseCorrection = 4,
        GameState_DetectIR = 5,
        GameState_LookForIR = 6,
        GameState_DriveTowardIR = 7,
        GameState_ObjectDetected = 8,
        GameState_Turn = 9,
        GameState_TurningTiltHead = 10,
        GameState_TurningBackwards = 11,
        GameState_TurningForwards = 12,
        GameState_DriveForwards = 13,
        GameState_ObjectHit = 14,
        GameState_End = 15,
        GameState_PlayAgain = 16,
        GameState_SeenBall = 17,
    };

    static constexpr std::int8_t FindTheBall_ForwardAcceleration = 20;
    static constexpr std::int8_t FindTheBall_BackwardAcceleration = -20;
    static constexpr std::int8_t FindTheBall_MaxForwardSpeed = 60;
    static constexpr std::int8_t FindTheBall_MaxbackwardSpeed = -60;
    static constexpr std::int8_t FindTheBall_ForwardTiltAcceleration = 20;
    static constexpr std::int8_t FindTheBall_BackwardTiltAcceleration = -20;
    static constexpr std::int8_t FindTheBall_ForwardMaxHeadTilt = 100;
    static constexpr std::int8_t FindTheBall_BackwardMaxHeadTilt = -100;
    static constexpr float DriveForwardMaxTime = 4.0f;
    // Only the first four are ever picked for a forward run.
    static constexpr std::array<std::uint8_t, 5> DriveForward_Animations = {99, 100, 101, 102, 103};
    static constexpr int DRIVE_FORWARD_CHOICES = 4;
    static constexpr const char* DEBUG_WINDOW_TAG = "MyDebugWindow";

    GameState state = GameState::GameState_Intro;
    float EventTimer = 0.0f;
    float MoveTimer = 0.0f;
    float FakeSequenceTimer = 0.0f;
    bool foundballstate = false;
    int sequenceFlag = 0;
    std::int8_t FindTheBall_SearchSpeed = 0;
    std::int8_t FindTheBall_SearchHeadTilt = 0;
    engine::Weak<engine::GameObject> debugWindow;

    void StartLogic();
    void Restart();
    void StartSearching();
    void Stop();
    void SetBallFound() { foundballstate = true; }
    bool checkfoundBall() const { return foundballstate; }
    void resetfoundBall();
    void FindTheBall_PlaySequence(std::int16_t index);
    void sequenceStart();
    void sequenceEnded();
    void LogDebug(const std::string& mystring, const std::string& value = "");
    void FindTheBall_Update();

    // The text of the debug window as it stands now, one "\r\n"-ended line per value.
    std::string DebugText() const;
    // The debug window's name of a game state; empty for states without one.
    static std::string GameStateText(GameState value);

  protected:
    void Start() override;

  private:
    void Send();
    void RunState();
};

}  // namespace kelvan
