#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Weak.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace kelvan {

class FindTheBallController;

// The pieces both ball-game scenes are built from, laid out on the 1920x1080 canvas.
namespace BallGameSceneParts {

inline constexpr const char* SPRITE_FOLDER = "Sprites/BallGames/";
inline constexpr engine::Vector2 CENTER_POSITION{0, 10};
inline constexpr engine::Vector2 CENTER_IMAGE_SIZE{880, 560};
// Across the top from the back button, clear of the clock and the light columns.
inline constexpr engine::Vector2 TOY_STATUS_POSITION{640, 470};
inline constexpr engine::Vector2 BUTTON_POSITION{0, -425};
inline constexpr float LIGHT_COLUMN_X = 790;
inline constexpr float WIRE_X = 560;

std::string Sprite(std::string_view name);

// One centre image: its object name and its picture's name in the ball games' folder.
struct CenterImage {
    std::string name;
    std::string sprite;
};

// The machine: the backdrop with the wire pictures, scaled to the screen's width as one piece,
// over a fill of the backdrop's edge colour. Light columns and wire effects go into it.
engine::GameObject& BuildMachine(engine::GameObject& canvas);
// The machine, the centre frame, the centre images (all hidden), both light columns with their
// bar template, the wires with their lightning group, and the clock; wires the controller.
void BuildPlayfield(engine::GameObject& canvas, FindTheBallController& controller,
                    const std::vector<CenterImage>& images);
// The lightning paths along both wires, in a group of this name (hidden).
engine::GameObject& BuildWireEffects(engine::GameObject& parent, std::string name, bool left,
                                     bool right);
// A pill button with a string-table label over its picture; an icon at the picture's left end
// moves the label right by iconWidth.
engine::GameObject& LabelledButton(engine::GameObject& parent, std::string name,
                                   std::string_view sprite, std::string labelKey,
                                   engine::Vector2 position, std::function<void()> onClick,
                                   float iconWidth = 0);
// The instructions popup (shown), with its close button.
engine::GameObject& BuildInstructions(engine::GameObject& canvas, std::string titleKey,
                                      std::string textKey, std::string_view picture,
                                      std::function<void()> onClose);
// The developer panel: the text window tagged "MyDebugWindow" and the fake infrared and
// collision buttons.
engine::GameObject& BuildDebugPanel(engine::GameObject& canvas,
                                    engine::Weak<FindTheBallController> controller);

}  // namespace BallGameSceneParts

}  // namespace kelvan
