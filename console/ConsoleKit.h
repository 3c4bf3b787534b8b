#pragma once

#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
class Engine;
class GameObject;
class Toggle;
}  // namespace engine

namespace kelvan {

// The console's look, shared by its scenes: the backdrop, the title, pill buttons labelled from
// the string tables, switches and value fields in the language's plain font.
namespace ConsoleKit {

enum class Tone { Cyan, Magenta, Orange, Lime };

// The scene's canvas with its backdrop, title (a string-table key) and back button.
engine::GameObject& Screen(engine::Engine& engine, const std::string& canvasName,
                           const std::string& titleKey, std::function<void()> onBack);
// A window plate behind a group of controls.
engine::GameObject& Window(engine::GameObject& parent, std::string name, engine::Vector2 position,
                           engine::Vector2 size);
// A pill button of 290×84 named after its handler, with a label from the string tables.
engine::Button& Button(engine::GameObject& parent, std::string name, const std::string& labelKey,
                       Tone tone, engine::Vector2 position, std::function<void()> onClick);
// A switch of 290×84: its knob shows whether it is on.
engine::Toggle& Switch(engine::GameObject& parent, std::string name, const std::string& labelKey,
                       engine::Vector2 position);
// A text the scene writes at run time (values, the log), never a key.
engine::Text& Field(engine::GameObject& parent, std::string name, engine::Vector2 position,
                    engine::Vector2 size, float fontSize,
                    engine::Text::Alignment alignment = engine::Text::Alignment::MiddleLeft);
// A fixed label from the string tables.
engine::Text& Caption(engine::GameObject& parent, std::string name, std::string key,
                      engine::Vector2 position, engine::Vector2 size, float fontSize = 36);

}  // namespace ConsoleKit

}  // namespace kelvan
