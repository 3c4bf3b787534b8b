/*
 * Gathers the state of the toy link, the shared ball logic and the Hot and Cold logic into one
 * string, and puts it on the debug label if there is one. DebugText is const and leaves the
 * controller's own state alone.
 */
#include <string>

#include "engine/ValueText.h"
#include "engine/ui/Text.h"
#include "games/HotAndColdController.h"
#include "games/HotAndColdLogic.h"
#include "toylink/BLEManager.h"

// The debug window's text: whether a chase may start, what the link last heard and the game's
// state.

namespace kelvan {

namespace {

// For example, the label "Found " with the value "2" gives "Found 2" and a line end; the label
// brings its own trailing space.
std::string Line(const std::string& label, const std::string& value) {
    return label + value + "\r\n";
}

std::string Bit(bool value) {
    return value ? "1" : "0";
}

}  // namespace

std::string HotAndColdController::DebugText() const {
    const BLEManager* link = Link();
    const GenericBallLogic* shared = SharedLogic();
    const HotAndColdLogic* logic = hotandcoldlogic.get();
    // Both logics are needed for any text at all, while a missing link just shows as 0 or false in
    // its lines.
    if (!shared || !logic) return {};
    std::string text = "ALLOW FIND " + engine::BoolText(!shared->nofindballduringuserinput);
    text += Line("SQUEAK ", std::to_string(link ? link->Global_SqueakLevel : 0));
    text += Line("FLAG ", engine::BoolText(link && link->Global_SqueakFlag));
    text += Line("Gesture ", std::to_string(link ? link->CheckForGesture() : 0));
    text += Line("", shared->gestureString);
    text += Line("State ", HotAndColdLogic::GameStateName(logic->state));
    text += Line("Search State ", shared->GetStringValue_SearchState());
    text += Line("BX Speed ", std::to_string(shared->BX_Speed));
    text += Line("BX Tilt ", std::to_string(shared->BX_Tilt));
    text += Line("Found ", std::to_string(shared->BallFoundState));
    // This second "State " line is the infrared state; the earlier one is the state of the toy's
    // run.
    text += Line("State ", GenericBallLogic::GameIRStateName(shared->gameirstate));
    text += Line("Last State ", GenericBallLogic::GameIRStateName(shared->lastgameirstate));
    text += Line("Saved ", GenericBallLogic::GameIRStateName(shared->savegameirstate));
    text += Line("IR Rx ", Bit(link && link->IRStateReceived));
    text += Line("IR Left ", Bit(link && link->_IRLeft));
    text += Line("IR Right ", Bit(link && link->_IRRight));
    return text;
}

void HotAndColdController::WriteDebugText() {
    // Without a label the text is not even built.
    if (engine::Text* label = debugText_.get()) label->text = DebugText();
}

}  // namespace kelvan
