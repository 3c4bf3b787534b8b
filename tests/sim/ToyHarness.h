#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "protocol/BLECodes.h"
#include "sim/VirtualWorld.h"

namespace simtest {

using sim::Bytes;
using Op = kelvan::BLECodes::toy2AppOpcodes;

// A virtual world driven by hand in 60 Hz frames, with the app's side of a connection played
// directly on the world: what the toy sent is collected with its time.
class ToyHarness {
  public:
    explicit ToyHarness(sim::WorldSettings settings = {}) : world(std::move(settings)) {}

    static constexpr double kFrame = 1.0 / 60.0;

    sim::VirtualWorld world;
    std::vector<sim::TimedPacket> received;

    // A connection with notifications on, once the toy's own greeting sequence is over;
    // nothing sent before is kept.
    void Connect() {
        world.ConnectToy();
        world.SetToyNotifications(true);
        Run(kGreetingSeconds);
        received.clear();
    }
    static constexpr double kGreetingSeconds = 1.0;
    sim::ToyControl control() { return world.control(); }

    // A packet that reaches the toy at the next frame.
    void Send(Bytes packet) { world.WriteToToy(std::move(packet), world.now()); }
    void Send(std::initializer_list<std::uint8_t> packet) { Send(Bytes(packet)); }

    void Run(double seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) {
            world.Step(kFrame);
            Collect();
        }
    }
    // Runs frame by frame until done() or the time is up; true when done() came true.
    template <typename Done>
    bool RunUntil(double maxSeconds, Done done) {
        const int frames = static_cast<int>(maxSeconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            world.Step(kFrame);
            Collect();
        }
        return done();
    }

    void Collect() {
        for (sim::TimedPacket& p : world.TakeToyNotifications())
            received.push_back(std::move(p));
    }

    std::vector<sim::TimedPacket> Messages(Op opcode) const {
        std::vector<sim::TimedPacket> found;
        for (const auto& p : received)
            if (!p.bytes.empty() && p.bytes[0] == static_cast<std::uint8_t>(opcode))
                found.push_back(p);
        return found;
    }
    // The bytes of the last message of that kind, or none.
    Bytes Last(Op opcode) const {
        const auto found = Messages(opcode);
        return found.empty() ? Bytes{} : found.back().bytes;
    }
};

// The device log's lines while it lives.
class LogLines {
  public:
    LogLines()
        : id_(engine::Debug::MessageReceived().Subscribe(
              [this](engine::LogLevel, const std::string& line) { lines.push_back(line); })) {}
    ~LogLines() { engine::Debug::MessageReceived().Unsubscribe(id_); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    bool Contains(const std::string& part) const {
        for (const auto& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> lines;

  private:
    engine::SubscriptionId id_;
};

inline constexpr std::uint8_t kHighLevel = 1;
inline constexpr std::uint8_t kSequenceEnded = 23;

}  // namespace simtest
