#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Log.h"

namespace backends::testing {

// Collects the device log lines written while it lives.
class LogCapture {
  public:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };

    LogCapture()
        : subscription_(engine::Debug::MessageReceived(),
                        [this](engine::LogLevel level, const std::string& text) {
                            lines_.push_back({level, text});
                        }) {}

    const std::vector<Line>& Lines() const { return lines_; }

    // Lines at level that contain every one of parts.
    std::size_t Count(engine::LogLevel level, std::initializer_list<std::string_view> parts) const {
        return static_cast<std::size_t>(
            std::count_if(lines_.begin(), lines_.end(), [&](const Line& line) {
                return line.level == level &&
                       std::all_of(parts.begin(), parts.end(), [&](std::string_view part) {
                           return line.text.find(part) != std::string::npos;
                       });
            }));
    }

    std::size_t CountAtLeast(engine::LogLevel level) const {
        return static_cast<std::size_t>(std::count_if(
            lines_.begin(), lines_.end(), [&](const Line& line) { return line.level >= level; }));
    }

  private:
    std::vector<Line> lines_;
    engine::ScopedSubscription subscription_;
};

}  // namespace backends::testing
