/*
 * Builds a fresh set of connection facts from the world's present state on each call, keeping
 * nothing between calls.
 */
#include "backends/simulated/SimulatedConnectionProbe.h"

namespace backends {

namespace {

// Weaker than this, a link cannot hold: what dropped it was the distance.
constexpr int kOutOfRangeRssi = -90;

}  // namespace

platform::ConnectionFacts SimulatedConnectionProbe::Facts() const {
    const sim::VirtualWorld& world = *world_;
    platform::ConnectionFacts facts;
    facts.powered = world.radio().isOn();
    // With the radio off the phone can see nobody, so the list stays empty.
    if (facts.powered)
        for (const sim::Peripheral& device : world.radio().devices())
            if (world.IsAdvertising(device))
                facts.seen.push_back({device.address, device.name, device.rssi});
    facts.connectsUnanswered = world.unansweredConnects();
    facts.linkUp = world.toyLinkUp();
    facts.toyWaitsForButton = facts.linkUp && world.firmware().awaitingPairingButton();
    // The cause is inferred from how things stand now, and the first match wins: a radio that is
    // off hides a toy that is off too. At -90 the loss counts as out of range, at -89 as unknown.
    const std::string& loss = world.lastLinkLoss();
    if (loss.empty() || facts.linkUp)
        facts.lastLoss = platform::LinkLoss::None;
    else if (!facts.powered)
        facts.lastLoss = platform::LinkLoss::RadioOff;
    else if (!world.firmware().poweredOn())
        facts.lastLoss = platform::LinkLoss::ToySwitchedOff;
    else if (world.radio().toy().rssi <= kOutOfRangeRssi)
        facts.lastLoss = platform::LinkLoss::OutOfRange;
    else
        facts.lastLoss = platform::LinkLoss::Unknown;
    return facts;
}

}  // namespace backends
