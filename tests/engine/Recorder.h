#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace enginetest {

// Writes "<label>.<hook>" into a shared journal for every lifecycle hook it gets.
class Recorder : public engine::Component {
  public:
    Recorder(std::vector<std::string>& journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}

    void Note(const std::string& what) { journal_.push_back(label_ + "." + what); }

  protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update(float) override {
        if (recordFrames) Note("Update");
    }
    void LateUpdate() override {
        if (recordFrames) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationFocus(bool focus) override { Note(focus ? "Focus" : "NoFocus"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }

  public:
    bool recordFrames = true;

  private:
    std::vector<std::string>& journal_;
    std::string label_;
};

// Collects device-log lines while it lives.
class LogCapture {
  public:
    LogCapture()
        : id_(engine::Debug::MessageReceived().Subscribe(
              [this](engine::LogLevel level, const std::string& text) {
                  lines.push_back({level, text});
              })) {}
    ~LogCapture() { engine::Debug::MessageReceived().Unsubscribe(id_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;

    bool Contains(engine::LogLevel level, const std::string& fragment) const {
        for (const auto& l : lines)
            if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
        return false;
    }

  private:
    engine::SubscriptionId id_;
};

}  // namespace enginetest
