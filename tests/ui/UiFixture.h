#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/testing/UiDriver.h"

namespace uitest {

// Every line written to the device log while it lives.
class LogLines {
  public:
    LogLines()
        : subscription_(engine::Debug::MessageReceived(),
                        [this](engine::LogLevel level, const std::string& line) {
                            lines_.push_back({level, line});
                        }) {}

    bool Has(engine::LogLevel level, const std::string& part) const {
        for (const auto& l : lines_)
            if (l.level == level && l.text.find(part) != std::string::npos) return true;
        return false;
    }
    int Count(engine::LogLevel level) const {
        int n = 0;
        for (const auto& l : lines_)
            n += l.level == level ? 1 : 0;
        return n;
    }

  private:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    std::vector<Line> lines_;
    engine::ScopedSubscription subscription_;
};

// An engine with a canvas of one unit per pixel on a 1280×720 screen.
struct UiFixture : ::testing::Test {
    engine::Engine engine;
    engine::testing::UiDriver ui{engine};
    engine::GameObject& canvas = MakeCanvas();
    LogLines log;

    engine::GameObject& MakeCanvas() {
        auto& c = engine.CreateObject("Canvas");
        c.AddComponent<engine::Canvas>();
        return c;
    }
    engine::GameObject& Make(const std::string& name, engine::GameObject* parent = nullptr) {
        return engine.CreateObject(name, parent ? parent : &canvas);
    }
    void Frames(int n) { engine.StepFrames(n); }
    void Seconds(double s) { engine.StepSeconds(s); }
};

}  // namespace uitest
