#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Log.h"

namespace testsupport {

// The device log lines written on the main thread while it lives.
class LogLines {
  public:
    struct Line {
        engine::LogLevel level;
        std::string text;
        friend bool operator==(const Line&, const Line&) = default;
    };

    const std::vector<Line>& lines() const { return lines_; }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Line& line : lines_)
            texts.push_back(line.text);
        return texts;
    }
    std::size_t Count(std::string_view text) const {
        return static_cast<std::size_t>(std::count_if(
            lines_.begin(), lines_.end(), [&](const Line& line) { return line.text == text; }));
    }
    // Lines that contain part.
    std::vector<std::string> Containing(std::string_view part) const {
        std::vector<std::string> found;
        for (const Line& line : lines_)
            if (line.text.find(part) != std::string::npos) found.push_back(line.text);
        return found;
    }
    void Clear() { lines_.clear(); }

  private:
    std::vector<Line> lines_;
    engine::ScopedSubscription subscription_{
        engine::Debug::MessageReceived(), [this](engine::LogLevel level, const std::string& text) {
            lines_.push_back({level, text});
        }};
};

}  // namespace testsupport
