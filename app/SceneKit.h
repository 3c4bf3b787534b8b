#pragma once

#include <functional>
#include <string>

#include "engine/Math.h"

namespace engine {
class Button;
class Engine;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace kelvan {

// Small builders that every scene uses to lay out its objects in code, so scenes look and
// behave alike: a canvas laid out for 1920×1080, stretched panels, images, buttons, labels.
namespace SceneKit {

inline constexpr engine::Vector2 kReferenceResolution{1920, 1080};

// A root canvas; higher sorting orders are drawn (and hit) above lower ones.
engine::GameObject& Canvas(engine::Engine& engine, std::string name, int sortingOrder = 0);
// A child filling its parent, with a background image when sprite is not empty.
engine::GameObject& Panel(engine::GameObject& parent, std::string name, std::string sprite = {});
// A picture at position (from the parent's centre) with a size, in canvas units.
engine::Image& Image(engine::GameObject& parent, std::string name, std::string sprite,
                     engine::Vector2 position, engine::Vector2 size);
// A button with its picture; onClick may be empty (wired later).
engine::Button& Button(engine::GameObject& parent, std::string name, std::string sprite,
                       engine::Vector2 position, engine::Vector2 size,
                       std::function<void()> onClick = {});
// A rich-text label showing the text of a string-table key in the current language.
engine::Text& Label(engine::GameObject& parent, std::string name, std::string key,
                    engine::Vector2 position, engine::Vector2 size, float fontSize = 48);

// A short text in the current language shown beside a resting mouse, for a control that
// shows only a picture.
void AddTooltip(engine::GameObject& control, std::string key);

}  // namespace SceneKit

}  // namespace kelvan
