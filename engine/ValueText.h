#pragma once

#include <string>

namespace engine {

// How a value reads in the app's log lines and event attributes: "True" or "False".
std::string BoolText(bool value);

// The shortest text that reads back as the same number: "0", "0.25", "1e+20".
std::string NumberText(float value);
std::string NumberText(double value);

}  // namespace engine
