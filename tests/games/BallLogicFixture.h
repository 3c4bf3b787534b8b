#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "games/GenericBallLogic.h"
#include "protocol/HexText.h"
#include "protocol/Packet.h"
#include "tests/support/LongLivedApp.h"

namespace gamestest {

// Runs a test's steps inside the frame, as a game scene calls the ball logic.
class FrameHook : public engine::Component {
  public:
    std::function<void()> onUpdate;

  protected:
    void Update(float) override {
        if (onUpdate) onUpdate();
    }
};

// The long-lived app with one ball-logic object and a hook that calls it every frame. The
// frames last 1/16 s, which floats add up exactly, so tick and timer limits land on a frame.
struct BallLogicFixture : ::testing::Test, testsupport::LongLivedApp {
    static constexpr double FRAME = 1.0 / 16.0;

    kelvan::GenericBallLogic* logic = nullptr;
    FrameHook* hook = nullptr;

    BallLogicFixture() {
        engine::GameObject& object = engine.CreateObject("BallLogic");
        logic = &object.AddComponent<kelvan::GenericBallLogic>();
        hook = &object.AddComponent<FrameHook>();
        // The link's start step runs on the first frame and puts it in app mode.
        engine.StepFrames(1);
    }

    // One frame of FRAME seconds that runs the step inside it.
    void Frame(const std::function<void()>& step) {
        hook->onUpdate = step;
        engine.Frame(FRAME);
        hook->onUpdate = nullptr;
    }

    std::size_t Mark() const { return central->writes.size(); }
    std::vector<std::string> WritesSince(std::size_t mark) const {
        std::vector<std::string> out;
        for (std::size_t i = mark; i < central->writes.size(); ++i)
            out.push_back(kelvan::FormatHexBytes(central->writes[i].bytes));
        return out;
    }
    static std::string Hex(const kelvan::Packet& packet) {
        return kelvan::FormatHexBytes(packet.span());
    }
};

}  // namespace gamestest
