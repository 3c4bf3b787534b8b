#pragma once

// The pieces the settings scene's builders share; only the settings scene's sources use them.

#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Weak.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace kelvan {

class SettingsSceneController;

namespace SettingsParts {

using Handle = engine::Weak<SettingsSceneController>;

// Every window of the scene has this size and place, clear of the back button.
inline constexpr engine::Vector2 kWindowSize{1560, 900};
inline constexpr engine::Vector2 kWindowPosition{0, -30};
// The scroll areas inside a window, below its heading or tabs and above the inner line of the
// window's rim (60 of its 900 units up from the bottom), so no row is cut on the rim itself.
inline constexpr engine::Vector2 kScrollAreaSize{1440, 660};
inline constexpr float kScrollAreaY = -50;
inline constexpr float kRowWidth = 1380;

// Calls the controller while it lives.
std::function<void()> Call(Handle controller, std::function<void(SettingsSceneController&)> f);
// A localized label that shrinks its font to fit its box.
engine::Text& FittedLabel(engine::GameObject& parent, std::string name, std::string key,
                          engine::Vector2 position, engine::Vector2 size, float fontSize);
// A window picture of the popup look, hidden or shown.
engine::GameObject& Window(engine::GameObject& parent, std::string name, bool shown);
// A pill button with a localized label.
engine::Button& KeyButton(engine::GameObject& parent, std::string name, const std::string& key,
                          engine::Vector2 position, engine::Vector2 size,
                          std::function<void()> onClick);
// A vertical scroll area in a window, with its stacked content; returns the content.
engine::GameObject& ScrollArea(engine::GameObject& window, std::string name,
                               std::string contentName);

void BuildHelpWindow(engine::GameObject& canvas, SettingsSceneController& controller);
void BuildLegalWindows(engine::GameObject& canvas, SettingsSceneController& controller);

}  // namespace SettingsParts

}  // namespace kelvan
