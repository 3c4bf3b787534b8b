#pragma once

#include "engine/Math.h"

namespace engine {
class GameObject;
}

namespace kelvan {

class AnimateMenuController;

// The zooming, snapping row of panels that the main menu and the games menu share: the menu
// stays hidden until its zoom shows it, and the row spans the screen's width at any shape.
struct MenuPanelRow {
    AnimateMenuController& animate;
    engine::GameObject& content;  // where the panels go, in order
};

// Builds the row under the canvas, `position` and `height` in canvas units from its middle.
MenuPanelRow BuildMenuPanelRow(engine::GameObject& canvas, engine::Vector2 position, float height,
                               float panelSpacing);

}  // namespace kelvan
