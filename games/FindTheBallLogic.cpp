/*
 * Starts, restarts and steps the ball search. StartLogic and Restart put the state back to the
 * intro and send zero speed and head tilt, StartSearching moves on to turning, and
 * FindTheBall_Update then runs one step per call. A found ball or a pause gesture ends that step
 * early, and a collision changes the state before RunState acts on it. The link is fetched at each
 * use and may be null: commands are then skipped, but the state still changes.
 */
#include "games/FindTheBallLogic.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/WeakObject.h"
#include "protocol/BLECodes.h"
#include "toylink/BLEManager.h"

namespace kelvan {

namespace {
engine::GameObject* FindActiveWithTag(engine::Engine& engine, std::string_view tag) {
    engine::GameObject* found = nullptr;
    engine.ForEachObject([&](engine::GameObject& object) {
        // The first active match is kept; with no match the result is null, and LogDebug then
        // writes nothing.
        if (!found && object.activeInHierarchy() && object.CompareTag(tag)) found = &object;
    });
    return found;
}
}  // namespace

void FindTheBallLogic::Start() {
    StartLogic();
}

void FindTheBallLogic::StartLogic() {
    debugWindow = engine::WeakRef(FindActiveWithTag(engine(), DEBUG_WINDOW_TAG));
    if (BLEManager* link = Link()) link->SetIRStateReporting(1);
    state = GameState::GameState_Intro;
    foundballstate = false;
    gameirstate = GameIRState::GameIRState_NONE;
    lastgameirstate = GameIRState::GameIRState_NONE;
    FindTheBall_SearchSpeed = 0;
    FindTheBall_SearchHeadTilt = 0;
    if (BLEManager* link = Link())
        link->SetRCDrivingSpeedAndDirection(FindTheBall_SearchSpeed, FindTheBall_SearchHeadTilt);
}

// Unlike StartLogic, this also clears BallFoundState, and it neither looks up the debug window nor
// asks for IR reporting again.
void FindTheBallLogic::Restart() {
    engine::Debug::Log("ReSTART");
    state = GameState::GameState_Intro;
    foundballstate = false;
    gameirstate = GameIRState::GameIRState_NONE;
    lastgameirstate = GameIRState::GameIRState_NONE;
    BallFoundState = 0;
    FindTheBall_SearchSpeed = 0;
    FindTheBall_SearchHeadTilt = 0;
    if (BLEManager* link = Link())
        link->SetRCDrivingSpeedAndDirection(FindTheBall_SearchSpeed, FindTheBall_SearchHeadTilt);
}

void FindTheBallLogic::StartSearching() {
    state = GameState::GameState_Turn;
    // Time left from an earlier state must not count towards the turn.
    EventTimer = 0.0f;
}

void FindTheBallLogic::Stop() {
    engine::Debug::Log("Stop");
    state = GameState::GameState_Intro;
}

void FindTheBallLogic::resetfoundBall() {
    foundballstate = false;
    Restart();
}

void FindTheBallLogic::FindTheBall_PlaySequence(std::int16_t index) {
    if (BLEManager* link = Link())
        link->PlaySequence(static_cast<std::uint8_t>(BLECodes::SequenceType::HIGH_LEVEL), index);
    // Runs even without a link, so the sequence flag and timer are reset either way.
    sequenceStart();
}

void FindTheBallLogic::sequenceStart() {
    engine::Debug::Log("SEQUENCE START");
    sequenceFlag = 0;
    FakeSequenceTimer = 0.0f;
}

void FindTheBallLogic::sequenceEnded() {
    engine::Debug::Log("SEQUENCE ENDED");
    sequenceFlag = 1;
}

void FindTheBallLogic::Send() {
    GenericBallLogic& shared = Shared();
    if (BLEManager* link = Link())
        link->SetRCDrivingSpeedAndDirection(shared.BX_Speed, shared.BX_Tilt);
}

void FindTheBallLogic::FindTheBall_Update() {
    // Until the found flag is cleared, as Restart does, the debug text stands still too.
    if (foundballstate) return;
    // Written ahead of the pause check, so the window stays current while the game is frozen.
    LogDebug(DebugText());
    // Lying on its nose, back or side, upside down or held: the game freezes, nothing is sent.
    if (CheckPauseGesture()) return;
    if (CheckCollisionGesture()) {
        state = GameState::GameState_ReverseDirection;
        // Resets the gesture so that one bump is not handled again on the next step.
        if (BLEManager* link = Link()) link->ResetGesture();
    }
    RunState();
}

}  // namespace kelvan
