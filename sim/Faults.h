#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>

namespace sim {

// How unreliable the air is; every probability is per notification or per write, 0..1.
struct FaultSettings {
    double dropProbability = 0.0;
    double duplicateProbability = 0.0;
    double delayProbability = 0.0;
    // How late a delayed notification comes; the ones behind it wait for it, as the link
    // keeps notifications in order.
    double delaySeconds = 0.25;
    double truncateProbability = 0.0;
    double writeFailureProbability = 0.0;
    // Mean time between random disconnects while the toy is connected; 0 for none.
    double meanSecondsBetweenDisconnects = 0.0;
    // The probability that the toy does not answer a connection asked of it.
    double connectFailureProbability = 0.0;
};

// What becomes of one notification on its way to the phone.
struct NotificationFate {
    bool dropped = false;
    int copies = 1;
    double extraDelay = 0.0;
    std::optional<std::size_t> truncatedTo;  // bytes kept, at least the opcode
};

// Seeded fault injection: the same seed and the same traffic give the same faults.
class Faults {
  public:
    explicit Faults(std::uint32_t seed) : random_(seed) {}

    void Configure(const FaultSettings& settings);
    const FaultSettings& settings() const { return settings_; }

    NotificationFate Decide(std::size_t length);
    bool WriteFails();
    // Draws nothing while the rate is 0, so runs without it keep their faults.
    bool ConnectFails();
    // Seconds until the next random disconnect; nothing when they are off.
    std::optional<double> NextDisconnectIn();

  private:
    bool Chance(double probability);

    std::mt19937 random_;
    FaultSettings settings_;
};

}  // namespace sim
