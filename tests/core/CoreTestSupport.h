#pragma once

#include "tests/support/TempFolder.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "backends/headless/MemorySettingsStore.h"
#include "backends/headless/RecordingAnalyticsClient.h"
#include "core/CorvaxApplication.h"
#include "core/ServiceRegistry.h"
#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "tests/support/CoreSingletonsReset.h"

namespace core_testing {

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

using testsupport::TempFolder;

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

using testsupport::CoreSingletonsReset;

// An engine with a settings store in memory, and clean core singletons.
struct CoreEngine {
    CoreEngine() {
        auto made = std::make_unique<backends::MemorySettingsStore>();
        settings = made.get();
        engine.SetSettingsStore(std::move(made));
    }
    CoreSingletonsReset reset;
    engine::Engine engine;
    backends::MemorySettingsStore* settings = nullptr;
};

}  // namespace core_testing

namespace backends {

inline void PrintTo(AnalyticsCall::Kind kind, std::ostream* os) {
    *os << AnalyticsCallKindName(kind);
}

}  // namespace backends
