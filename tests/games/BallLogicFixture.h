#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "games/GenericBallLogic.h"
#include "protocol/Commands.h"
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

// One speed and steering command as the toy received it.
struct Drive {
    int speed;
    int tilt;
    friend bool operator==(const Drive&, const Drive&) = default;
    friend void PrintTo(const Drive& d, std::ostream* os) {
        *os << "(" << d.speed << ", " << d.tilt << ")";
    }
};

// The long-lived app with one ball-logic object of the given kind and a hook that calls it
// every frame. The frames last 1/16 s, which floats add up exactly, so tick and timer limits
// land on a frame.
template <typename Logic>
struct BallGameFixture : ::testing::Test, testsupport::LongLivedApp {
    static constexpr double FRAME = 1.0 / 16.0;

    Logic* logic = nullptr;
    FrameHook* hook = nullptr;

    BallGameFixture() {
        engine::GameObject& object = engine.CreateObject("BallLogic");
        logic = &object.template AddComponent<Logic>();
        hook = &object.template AddComponent<FrameHook>();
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

    // The speed and steering commands written since the mark, each read back from its bytes
    // and checked against the command's own encoding.
    std::vector<Drive> DrivesSince(std::size_t mark) const {
        const auto opcode = kelvan::Commands::SetRCDrivingSpeedAndDirection(0, 0).span()[0];
        std::vector<Drive> out;
        for (std::size_t i = mark; i < central->writes.size(); ++i) {
            const auto& bytes = central->writes[i].bytes;
            if (bytes.size() != 6 || bytes[0] != opcode) continue;
            const Drive d{static_cast<std::int8_t>(bytes[1]), static_cast<std::int8_t>(bytes[5])};
            EXPECT_EQ(kelvan::FormatHexBytes(bytes),
                      Hex(kelvan::Commands::SetRCDrivingSpeedAndDirection(
                          static_cast<std::int8_t>(d.speed), static_cast<std::int8_t>(d.tilt))));
            out.push_back(d);
        }
        return out;
    }

    // The high-level sequence ids played since the mark, in order.
    std::vector<int> SequencesSince(std::size_t mark) const {
        const auto opcode = kelvan::Commands::PlaySequence(1, 0).span()[0];
        std::vector<int> out;
        for (std::size_t i = mark; i < central->writes.size(); ++i) {
            const auto& bytes = central->writes[i].bytes;
            if (bytes.size() != 4 || bytes[0] != opcode || bytes[1] != 1) continue;
            const int id = bytes[2] | (bytes[3] << 8);
            EXPECT_EQ(kelvan::FormatHexBytes(bytes),
                      Hex(kelvan::Commands::PlaySequence(1, static_cast<std::int16_t>(id))));
            out.push_back(id);
        }
        return out;
    }

    // How many times this exact packet was written since the mark.
    int CountSince(std::size_t mark, const kelvan::Packet& packet) const {
        const std::string hex = Hex(packet);
        int count = 0;
        for (const std::string& w : WritesSince(mark))
            count += w == hex ? 1 : 0;
        return count;
    }
};

using BallLogicFixture = BallGameFixture<kelvan::GenericBallLogic>;

}  // namespace gamestest
