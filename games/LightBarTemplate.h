#pragma once

#include <string>

namespace engine {
class GameObject;
}

namespace kelvan {

// A copy of a light-bar template under the parent: an object of the template's layout with a
// copy of each of its picture children (colour, sprite, layout, shown or hidden).
engine::GameObject& CopyLightBarTemplate(const engine::GameObject& pattern,
                                         engine::GameObject& parent, std::string name);

}  // namespace kelvan
