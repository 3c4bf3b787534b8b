#pragma once

#include "engine/Math.h"
#include "engine/Weak.h"

namespace engine {
class GameObject;
}

namespace kelvan {

class DoctorPopupController;
class WhyControlController;

// The connection doctor's popup on the pairing canvas, hidden, with its controller.
DoctorPopupController& BuildDoctorPopup(engine::GameObject& canvas);
// The holder of the "Why?" controls on the canvas, drawn above the popups built before it.
WhyControlController& BuildWhyControls(engine::GameObject& canvas);
// A small "Why?" control at position (canvas units from the centre) over the popup, shown
// while it is, that opens the doctor's popup.
void AddWhyControl(WhyControlController& controls, engine::Weak<engine::GameObject> popup,
                   engine::Vector2 position, DoctorPopupController& doctor);

}  // namespace kelvan
