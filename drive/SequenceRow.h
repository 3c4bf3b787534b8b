#pragma once

#include <string>

namespace engine {
class GameObject;
}

namespace kelvan {

// The row template of the drive scene's expression and impression panels: a row object named
// rowName under content, holding one button named buttonName with the picture of that name.
engine::GameObject& BuildSequenceRow(engine::GameObject& content, const std::string& rowName,
                                     const std::string& buttonName, int rowIndex);

// Rows are 144 units high and 151 apart, starting 26 below the top of the content.
inline constexpr float kSequenceRowHeight = 144.0f;
inline constexpr float kSequenceRowPitch = 151.0f;
inline constexpr float kSequenceRowTopMargin = 26.0f;

}  // namespace kelvan
