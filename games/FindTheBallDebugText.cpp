/*
 * Turns the toy link's last received values and the search state into one block of labelled lines,
 * and writes text into the debug window's label. DebugText only reads: it fetches the link once
 * and falls back to 0 or false for each link value when there is none, so the block keeps the same
 * lines without a toy. LogDebug shows whatever it is given; FindTheBall_Update hands it a fresh
 * DebugText on each step until the ball is found.
 */
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/ValueText.h"
#include "engine/ui/Text.h"
#include "games/FindTheBallLogic.h"
#include "toylink/BLEManager.h"

// The debug window's text: what the link last heard and where the search stands.

namespace kelvan {

namespace {
// Rounded to a whole number, halves away from zero.
std::string Whole(float value) {
    // lround gives an integer, so 2.5 prints as 3 and not with the six decimals to_string gives a
    // float.
    return std::to_string(std::lround(value));
}

std::string Line(const std::string& label, const std::string& value) {
    return label + value + "\r\n";
}

std::string Bit(bool value) {
    return value ? "1" : "0";
}
}  // namespace

std::string FindTheBallLogic::GameStateText(GameState value) {
    switch (value) {
        case GameState::GameState_Intro:
            return "Intro";
        case GameState::GameState_WaitStart:
            return "WaitStart";
        case GameState::GameState_ReverseCorrection:
            return "REVERSE!";
        case GameState::GameState_DetectIR:
            return "DetectIR";
        case GameState::GameState_LookForIR:
            return "LookForIR";
        case GameState::GameState_DriveTowardIR:
            return "DriveTowardIR";
        case GameState::GameState_ObjectDetected:
            return "ObjectDetected";
        case GameState::GameState_TurningBackwards:
            return "Turning Backwards";
        case GameState::GameState_TurningForwards:
            return "Turning Forwards";
        case GameState::GameState_ObjectHit:
            return "ObjectHit";
        case GameState::GameState_End:
            return "End";
        case GameState::GameState_PlayAgain:
            return "PlayAgain";
        case GameState::GameState_SeenBall:
            return "SeenBall";
        // A state with no case of its own leaves its line with the label alone.
        default:
            return "";
    }
}

std::string FindTheBallLogic::DebugText() const {
    const BLEManager* link = Link();
    const GenericBallLogic& shared = Shared();
    std::string text;
    text += Line("SQUEAK ", std::to_string(link ? link->Global_SqueakLevel : 0));
    text += Line("FLAG ", engine::BoolText(link && link->Global_SqueakFlag));
    text += Line("Last Seq ", std::to_string(link ? link->EndSequenceId : 0));
    text += Line("Gesture ", std::to_string(link ? link->CheckForGesture() : 0));
    // The empty label puts gestureString on a line by itself, right under the gesture number.
    text += Line("", gestureString);
    text += Line("State ", GameIRStateName(gameirstate));
    text += Line("Last State ", GameIRStateName(lastgameirstate));
    text += Line("IR Rx ", Bit(link && link->IRStateReceived));
    text += Line("IR Left ", Bit(link && link->_IRLeft));
    text += Line("IR Right ", Bit(link && link->_IRRight));
    // The second line labelled State: this one is the game's step, while the one above Last State
    // is the IR state.
    text += Line("State ", GameStateText(state));
    text += Line("SubState ", "LK_CHECK_IR");
    text += Line("Search State ", GetStringValue_SearchState());
    text += Line("BX Speed ", std::to_string(shared.BX_Speed));
    text += Line("BX Tilt ", std::to_string(shared.BX_Tilt));
    text += Line("EventTimer ", Whole(EventTimer));
    text += Line("MoveTimer ", Whole(MoveTimer));
    text += Line("SeqTimer ", Whole(FakeSequenceTimer));
    return text;
}

// Does nothing when the window is gone or holds no label, so callers need not check first.
void FindTheBallLogic::LogDebug(const std::string& mystring, const std::string& value) {
    engine::GameObject* window = debugWindow.get();
    if (!window) return;
    auto* label = window->GetComponentInChildren<engine::Text>(true);
    if (!label) return;
    // An empty value adds no trailing space; "Speed" with "3" gives "Speed 3".
    label->text = value.empty() ? mystring : mystring + " " + value;
}

}  // namespace kelvan
