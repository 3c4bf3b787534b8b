#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "backends/headless/RecordingAudioOutput.h"
#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "platform/AudioOutput.h"

namespace audiotest {

// Collects the device log lines written while it lives.
class LogLines {
  public:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;

    bool Has(const std::string& text) const {
        for (const auto& line : lines)
            if (line.text == text) return true;
        return false;
    }
    int Count(engine::LogLevel level) const {
        int count = 0;
        for (const auto& line : lines)
            if (line.level == level) ++count;
        return count;
    }

  private:
    engine::ScopedSubscription subscription_{
        engine::Debug::MessageReceived(), [this](engine::LogLevel level, const std::string& text) {
            lines.push_back({level, text});
        }};
};

// "loop MUSIC MUS_BgLoop Audio/SFX/MUS_BGLoop", "stop VO": a call in one comparable line.
inline std::string Summary(const backends::AudioCall& call) {
    static const char* const kActions[] = {"play", "loop", "stop"};
    std::string text = kActions[static_cast<int>(call.action)];
    text += " " + call.channel;
    if (!call.clip.empty()) text += " " + call.clip;
    if (!call.resource.empty()) text += " " + call.resource;
    return text;
}

// An engine with a recording audio output on its game clock.
class AudioEngineTest : public ::testing::Test {
  protected:
    AudioEngineTest() {
        auto recorder = std::make_unique<backends::RecordingAudioOutput>(
            [this] { return engine.time().timeAsDouble; });
        output = recorder.get();
        engine.platform().Provide<platform::AudioOutput>(std::move(recorder));
        // Frames carry a real frame time from the start, as in the running app.
        engine.StepFrames(1);
    }

    std::vector<std::string> Calls() const {
        std::vector<std::string> summaries;
        for (const auto& call : output->calls())
            summaries.push_back(Summary(call));
        return summaries;
    }
    const backends::RecordingAudioOutput::SourceState& Channel(kelvan::CHANNEL channel) const {
        const auto* state = output->Source(kelvan::ChannelName(channel));
        if (!state) throw std::logic_error("no source for the channel");
        return *state;
    }

    engine::Engine engine;
    backends::RecordingAudioOutput* output = nullptr;
    LogLines log;
};

// The set-up audio manager over a recording output.
class AudioManagerTest : public AudioEngineTest {
  protected:
    AudioManagerTest() : manager(*kelvan::AudioManager::Instance()) { output->ClearCalls(); }

    kelvan::AudioManager& manager;
};

}  // namespace audiotest
