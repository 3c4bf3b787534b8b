/*
 * Turns the scene's calls into states of the toy: a start, an answer or a new turn sets the state,
 * and HotAndCold_Update then moves it on frame by frame through RunState. Speed and tilt live in
 * the shared logic, where SetSpeedAndTilt merely stores them and Send passes them to the link, so
 * a stop takes both calls in that order. Without a link the states still advance, but nothing is
 * sent.
 */
#include "games/HotAndColdLogic.h"

#include <iterator>
#include <string>

#include "app/Constants.h"
#include "engine/Engine.h"
#include "protocol/BLECodes.h"
#include "toylink/BLEManager.h"

namespace kelvan {

void HotAndColdLogic::Send() {
    const GenericBallLogic& shared = Shared();
    if (BLEManager* link = Link())
        link->SetRCDrivingSpeedAndDirection(shared.BX_Speed, shared.BX_Tilt);
}

void HotAndColdLogic::SetSpeedAndTilt(std::int8_t speed, std::int8_t tilt) {
    GenericBallLogic& shared = Shared();
    shared.BX_Speed = speed;
    shared.BX_Tilt = tilt;
}

void HotAndColdLogic::HotAndCold_Start() {
    SeenBall_Disable();
    SetSpeedAndTilt(0, 0);
    // While this is false, the driving states do not open the seen-ball window themselves; the end
    // of a hot run's ramp-down sets it to true.
    initialstart = false;
    state = GameState::GameState_DrivingRampUpStart;
    Send();
    // No answer wait pending: a turnaround from a collision starts at once.
    Shared().AnimationFlag = 1;
}

void HotAndColdLogic::HotAndCold_Hot() {
    SeenBall_Enable();
    // The range follows the array's size, so an animation added there joins the draw.
    const int pick = engine().random().Range(0, static_cast<int>(Hot_Animations.size()));
    HotAndCold_PlaySequence(Hot_Animations[static_cast<std::size_t>(pick)]);
    SetWaitForSequence(ANSWER_WAIT);
    state = GameState::GameState_DrivingRampUpStart;
}

void HotAndColdLogic::HotAndCold_Cold() {
    SeenBall_Enable();
    if (BLEManager* link = Link()) link->StartAudioPlaylist(COLD_PLAYLIST);
    // GameState_TurningTiltHead holds back the first backward step until this half second is over.
    SetWaitForSequence(ANSWER_WAIT);
    state = GameState::GameState_Turn;
}

void HotAndColdLogic::HotAndCold_NextTurn() {
    // The player's turn ends a chase the toy runs by itself: the keep-alives take it back.
    if (state == GameState::GameState_SeenBall) {
        BX_ChaseMode_TakeControlBack();
        // At once: the next keep-alive may be two seconds off, the toy chasing all along.
        if (BLEManager* link = Link()) link->EnableAppMode(true);
    }
    // Must be worked out before the lines below, since StopSentJustNow reads the state, speed and
    // tilt that they overwrite. Asked afterwards, it would take a moving toy for a stopped one and
    // could drop a stop that is needed.
    const bool quiet = StopSentJustNow();
    state = GameState::GameState_WaitStart;
    SeenBall_Disable();
    SetSpeedAndTilt(0, 0);
    if (!quiet) {
        Send();
        turnStopSentAt_ = engine().time().timeAsDouble;
    }
    BXSeenTimer = 0.0f;
    seenagainflag = 0;
}

// Speed and tilt must both be zero and the state already GameState_WaitStart, so a toy that has
// moved on since its last stop gets a new one at once.
bool HotAndColdLogic::StopSentJustNow() const {
    const GenericBallLogic& shared = Shared();
    if (state != GameState::GameState_WaitStart || shared.BX_Speed != 0 || shared.BX_Tilt != 0 ||
        turnStopSentAt_ < 0.0)
        return false;
    const double since = engine().time().timeAsDouble - turnStopSentAt_;
    // Milliseconds become seconds here to match the app time. A negative difference, from a clock
    // that has gone back, counts as not recent, so the stop is sent.
    return since >= 0.0 && since < Constants::MSEC_BETWEEN_BLE_UPDATES / 1000.0;
}

void HotAndColdLogic::HotAndCold_Choose() {
    const int pick = engine().random().Range(0, static_cast<int>(HotAndCold_Animations.size()));
    HotAndCold_PlaySequence(HotAndCold_Animations[static_cast<std::size_t>(pick)]);
}

void HotAndColdLogic::HotAndCold_PlaySequence(std::int16_t index) {
    if (BLEManager* link = Link())
        link->PlaySequence(static_cast<std::uint8_t>(BLECodes::SequenceType::HIGH_LEVEL), index);
}

// The table is indexed by the enum's value, so a new state needs its name at the same position. A
// value outside the table comes back as its number: 17 gives "17".
std::string HotAndColdLogic::GameStateName(GameState value) {
    static constexpr const char* names[] = {
        "GameState_Intro",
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
        "GameState_PlayAgain",
    };
    const int index = static_cast<int>(value);
    if (index < 0 || index >= static_cast<int>(std::size(names))) return std::to_string(index);
    return names[index];
}

void HotAndColdLogic::HotAndCold_Update() {
    // Held or knocked over: stop and ask the scene to prompt the player, every frame it lasts.
    if (CheckPauseGesture()) {
        HotAndCold_NextTurn();
        fallen = true;
        // RunState is skipped while the toy is held, so no ramp or timer of the run moves on.
        return;
    }
    if (CheckCollisionGesture()) {
        // Overrides the state that was running; RunState below already handles the turn in this
        // same frame.
        state = GameState::GameState_Turn;
        if (BLEManager* link = Link()) link->ResetGesture();
    }
    RunState();
}

}  // namespace kelvan
