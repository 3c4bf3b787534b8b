#include "engine/ValueText.h"

#include <charconv>

namespace engine {

namespace {

template <typename T>
std::string ShortestText(T value) {
    // Without a format, to_chars writes the shortest text that reads back as the same value;
    // 32 characters hold any float or double that way.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

}  // namespace

std::string BoolText(bool value) {
    return value ? "True" : "False";
}

std::string NumberText(float value) {
    return ShortestText(value);
}

std::string NumberText(double value) {
    return ShortestText(value);
}

}  // namespace engine
