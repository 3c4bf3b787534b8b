/*
 * Turns the toy's infrared flags into one of four states, mirrors that state on the LEDs and paces
 * the commands the games send. The newest logic object registers itself as the shared instance,
 * which holds the tick counters, speed, tilt and one-shot wait, so a second logic object works on
 * the same values. CheckIRState and the reset instead act on the object they are called on. Calls
 * to the toy go through Link and are skipped when there is none.
 */
#include "games/GenericBallLogic.h"

#include <string>
#include <typeindex>
#include <typeinfo>

#include "engine/Engine.h"
#include "engine/WeakObject.h"
#include "toylink/LinkSubscription.h"

namespace kelvan {

namespace {
// The key is the base class, so logic objects of different derived classes replace one another
// under a single entry.
std::type_index InstanceKey() {
    return typeid(GenericBallLogic);
}
}  // namespace

GenericBallLogic* GenericBallLogic::Instance(engine::Engine& engine) {
    return static_cast<GenericBallLogic*>(engine.RegisteredSingleton(InstanceKey()));
}

void GenericBallLogic::BecomeInstance() {
    engine().RegisterSingleton(InstanceKey(), *this);
}

void GenericBallLogic::Awake() {
    // Unlike a scene singleton the newest object takes over: each game scene brings its own.
    BecomeInstance();
    BX_Speed = 0;
    BX_Tilt = 0;
}

GenericBallLogic& GenericBallLogic::Shared() {
    GenericBallLogic* instance = Instance(engine());
    return instance ? *instance : *this;
}

const GenericBallLogic& GenericBallLogic::Shared() const {
    const GenericBallLogic* instance = Instance(engine());
    return instance ? *instance : *this;
}

BLEManager* GenericBallLogic::Link() const {
    // Looking the link up walks every object, and a game frame needs it several times.
    BLEManager* link = link_.get();
    // The weak reference can still resolve while its object is being torn down, so that case leads
    // to a fresh lookup as well.
    if (link && !link->gameObject().IsBeingDestroyed()) return link;
    link = ExistingLink(engine());
    link_ = engine::WeakRef(link);
    return link;
}

float GenericBallLogic::FrameTime() const {
    return engine().time().deltaTime;
}

// Call it once per frame, since each call adds the frame's time. The counter restarts from zero
// without carrying the excess, so ticks fall on whole frames: with 0.04 s frames and a 0.1 s
// limit, one comes every 0.12 s. LED time is not counted on tick frames.
bool GenericBallLogic::CheckBLETick() {
    GenericBallLogic& shared = Shared();
    shared.BLE_Tick += FrameTime();
    if (shared.BLE_Tick >= BLE_TickMax) {
        shared.BLE_Tick = 0.0f;
        return true;
    }
    // The LED pattern goes out on the frames between command ticks, changed or not.
    shared.LED_Tick += FrameTime();
    if (shared.LED_Tick >= LED_TickMax) {
        shared.LED_Tick = 0.0f;
        shared.BX_SetLED();
    }
    return false;
}

void GenericBallLogic::CheckIRState() {
    IRReset_Tick += FrameTime();
    BLEManager* link = Link();
    if (!link) return;
    // A report restarts the staleness clock; after 0.3 s without one, by default, both receivers
    // count as seeing nothing.
    if (link->IRStateReceived) IRReset_Tick = 0.0f;
    // Not reset here: a stale reading stays cleared on every frame until the next report.
    if (IRReset_Tick >= IRReset_TickMax) {
        link->_IRLeft = false;
        link->_IRRight = false;
    }
    // Goes on for a new report or for changed flags. The second case lets the timeout through: a
    // left sighting that goes stale clears _IRLeft, differs from lastLeft and becomes NONE.
    if (!link->IRStateReceived && link->_IRLeft == lastLeft && link->_IRRight == lastRight) return;

    lastgameirstate = gameirstate;
    gameirstate = GameIRState::GameIRState_NONE;
    // Consumes the report. Left set, it would restart the staleness clock on each frame and an old
    // sighting would never expire.
    link->IRStateReceived = false;
    lastLeft = link->_IRLeft;
    lastRight = link->_IRRight;
    if (lastLeft && lastRight)
        gameirstate = GameIRState::GameIRState_IRCENTER;
    else if (lastLeft)
        gameirstate = GameIRState::GameIRState_IRLEFT;
    else if (lastRight)
        gameirstate = GameIRState::GameIRState_IRRIGHT;
}

// The number of lit LEDs shows the state: one for NONE, two for either side, three for centre.
// Left and right look the same.
void GenericBallLogic::BX_SetLED() {
    BLEManager* link = Link();
    if (!link) return;
    switch (gameirstate) {
        case GameIRState::GameIRState_NONE:
            link->SetLED(0, LED_OFF, LED_DURATION, 1, LED_ON, LED_DURATION, 2, LED_OFF,
                         LED_DURATION);
            break;
        case GameIRState::GameIRState_IRLEFT:
        case GameIRState::GameIRState_IRRIGHT:
            link->SetLED(0, LED_ON, LED_DURATION, 1, LED_ON, LED_DURATION, 2, LED_OFF,
                         LED_DURATION);
            break;
        case GameIRState::GameIRState_IRCENTER:
            link->SetLED(0, LED_ON, LED_DURATION, 1, LED_ON, LED_DURATION, 2, LED_ON, LED_DURATION);
            break;
    }
}

void GenericBallLogic::BX_LEDOFF() {
    if (BLEManager* link = Link())
        link->SetLED(0, LED_OFF, LED_OFF_FADE, 1, LED_OFF, LED_OFF_FADE, 2, LED_OFF, LED_OFF_FADE);
}

// One matching bit is enough. Without a match gestureString keeps its earlier text, so it names
// the last gesture recognised.
bool GenericBallLogic::CheckCollisionGesture() {
    BLEManager* link = Link();
    if (!link || (link->CheckForGesture() & COLLISION_GESTURE_MASK) == 0) return false;
    gestureString = "Collision";
    return true;
}

bool GenericBallLogic::CheckPauseGesture() {
    BLEManager* link = Link();
    if (!link || (link->CheckForGesture() & PAUSE_GESTURE_MASK) == 0) return false;
    gestureString = "Pause";
    return true;
}

void GenericBallLogic::BX_ResetSpeedTilt() {
    GenericBallLogic& shared = Shared();
    shared.BX_Speed = 0;
    shared.BX_Tilt = 0;
    // Sent at once instead of on the next tick, so the toy gets the stop even if no further game
    // step runs.
    if (BLEManager* link = Link()) link->SetRCDrivingSpeedAndDirection(0, 0);
}

void GenericBallLogic::GenericBallLogic_Reset() {
    gameirstate = GameIRState::GameIRState_NONE;
    lastgameirstate = GameIRState::GameIRState_NONE;
    BallFoundState = 0;
    if (BLEManager* link = Link()) {
        // The link's flags go too, otherwise the next CheckIRState would bring back the sighting
        // from before the reset.
        link->_IRRight = false;
        link->_IRLeft = false;
        link->IRStateReceived = false;
    }
}

void GenericBallLogic::SetFakeIR(GameIRState state) {
    // Holds only until CheckIRState next works out the state on the shared object, on a new report
    // or a changed flag.
    Shared().gameirstate = state;
}
void GenericBallLogic::OnFake_IR_LEFT() {
    SetFakeIR(GameIRState::GameIRState_IRLEFT);
}
void GenericBallLogic::OnFake_IR_CENTER() {
    SetFakeIR(GameIRState::GameIRState_IRCENTER);
}
void GenericBallLogic::OnFake_IR_RIGHT() {
    SetFakeIR(GameIRState::GameIRState_IRRIGHT);
}
void GenericBallLogic::OnFake_IR_NONE() {
    SetFakeIR(GameIRState::GameIRState_NONE);
}

std::string GenericBallLogic::GameIRStateName(GameIRState value) {
    switch (value) {
        case GameIRState::GameIRState_NONE:
            return "GameIRState_NONE";
        case GameIRState::GameIRState_IRLEFT:
            return "GameIRState_IRLEFT";
        case GameIRState::GameIRState_IRRIGHT:
            return "GameIRState_IRRIGHT";
        case GameIRState::GameIRState_IRCENTER:
            return "GameIRState_IRCENTER";
    }
    return std::to_string(static_cast<int>(value));
}

std::string GenericBallLogic::GetStringValue_SearchState() const {
    switch (FindTheBall_SearchState) {
        case Search_State::SEARCH_SEARCHING:
            return "SEARCHING";
        case Search_State::SEARCH_FORWARDS:
            return "FORWARDS";
        case Search_State::SEARCH_BACKWARDS:
            return "BACKWARDS";
        case Search_State::SEARCH_FORWARDS_END:
            return "FORWARDS END";
    }
    return "";
}

std::int8_t GenericBallLogic::AddAndCap(std::int8_t baseval, std::int8_t amount, std::int8_t min,
                                        std::int8_t max) {
    // The caps need room for a step within a signed byte: 100 + 20 gives 120 and is held to 100,
    // but 120 + 20 would wrap to -116 and end up at min.
    auto sum = static_cast<std::int8_t>(baseval + amount);
    if (sum > max) sum = max;
    if (sum < min) sum = min;
    return sum;
}

// Arms the wait; clearing the flag matters, as CheckWaitSequenceEnded stops counting once it is 1.
void GenericBallLogic::SetWaitForSequence(float timetowait) {
    GenericBallLogic& shared = Shared();
    shared.AnimationTimerMax = timetowait;
    shared.AnimationTimer = 0.0f;
    shared.AnimationFlag = 0;
}

// Counts only when called, so it belongs in the per-frame step. Once the time is up it returns 1
// on each call until SetWaitForSequence arms it again.
int GenericBallLogic::CheckWaitSequenceEnded() {
    GenericBallLogic& shared = Shared();
    if (shared.AnimationFlag == 0) {
        shared.AnimationTimer += FrameTime();
        if (shared.AnimationTimer >= shared.AnimationTimerMax) {
            shared.AnimationTimer = 0.0f;
            shared.AnimationFlag = 1;
        }
    }
    return shared.AnimationFlag;
}

}  // namespace kelvan
