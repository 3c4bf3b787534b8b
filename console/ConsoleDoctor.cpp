/*
 * Turns connection facts and lists of toys into plain text for the console. The functions keep no
 * state and touch neither the platform nor the link: the caller passes values in and gets a new
 * string or list back. A toy list first goes through Merge, which leaves one entry for a toy known
 * from both sources, and then through ToysSeenText, which lays it out.
 */
#include "console/ConsoleDoctor.h"

#include <algorithm>
#include <string_view>

namespace kelvan::ConsoleDoctor {

namespace {

std::string YesNo(bool value) {
    return value ? "yes" : "no";
}

std::string_view LossName(platform::LinkLoss loss) {
    switch (loss) {
        case platform::LinkLoss::None:
            return "none";
        case platform::LinkLoss::RadioOff:
            return "radio off";
        case platform::LinkLoss::OutOfRange:
            return "out of range";
        case platform::LinkLoss::ToySwitchedOff:
            return "toy switched off";
        case platform::LinkLoss::Unknown:
            return "unknown";
    }
    // Reached when the value matches no enumerator, so the caller still gets a name.
    return "unknown";
}

std::string Signal(int rssi) {
    // An rssi of 0 counts as no reading: 0 gives "? dBm", -60 gives "-60 dBm".
    return rssi == 0 ? "? dBm" : std::to_string(rssi) + " dBm";
}

}  // namespace

std::string FactsText(const platform::ConnectionFacts& facts, const doctor::Diagnosis& diagnosis) {
    std::string out = "Cause: " + std::string(doctor::CauseName(diagnosis.cause)) + "\n";
    out += "Service: " + std::string(facts.serviceRunning ? "running" : "not running") + "\n";
    out += "Access: " + std::string(facts.accessAllowed ? "allowed" : "refused") + "\n";
    out += "Adapter: " + std::string(facts.adapterPresent ? "present" : "none") + "\n";
    out += "Powered: " + YesNo(facts.powered) + "   Blocked: " + YesNo(facts.blocked) + "\n";
    out += "Link up: " + YesNo(facts.linkUp) +
           "   Last loss: " + std::string(LossName(facts.lastLoss)) + "\n";
    out += "Unanswered connects: " + std::to_string(facts.connectsUnanswered) + "\n";
    out += "Waits for button: " + YesNo(facts.toyWaitsForButton) + "\n";
    out += "Devices seen: " + std::to_string(facts.seen.size());
    // Each device starts with its own line break, so the text never ends in one, even with no
    // devices.
    for (const platform::SeenDevice& device : facts.seen) {
        out += "\n  " + (device.name.empty() ? std::string("?") : device.name) + "  " +
               device.address + "  " + Signal(device.rssi);
    }
    return out;
}

// Link A at -70 and B without a signal, merged with heard B at -50 and C at -60, give A -70, B
// -50, C -60. A heard toy without a signal leaves the known one as it was.
std::vector<ToySeen> Merge(std::vector<ToySeen> link, const std::vector<ToySeen>& heard) {
    for (const ToySeen& toy : heard) {
        auto known = std::find_if(link.begin(), link.end(),
                                  [&](const ToySeen& t) { return t.address == toy.address; });
        if (known == link.end())
            link.push_back(toy);
        else if (toy.rssi)
            known->rssi = toy.rssi;
    }
    return link;
}

std::string ToysSeenText(const std::vector<ToySeen>& toys, const std::string& remembered,
                         const std::string& held) {
    if (toys.empty()) return "No toy seen yet: press Start scan.";
    std::string out;
    for (const ToySeen& toy : toys) {
        if (!out.empty()) out += '\n';
        // The test for empty keeps a toy with an empty address from being marked when none is
        // remembered.
        const bool known = !remembered.empty() && toy.address == remembered;
        out += (known ? "* " : "  ") + toy.address + "  ";
        // A toy held by the link stops advertising, so no scan may hear its signal.
        const bool connected = !held.empty() && toy.address == held;
        if (toy.rssi)
            out += std::to_string(*toy.rssi) + " dBm" + (connected ? "  connected" : "");
        else
            out += connected ? "connected" : "? dBm";
        if (known) out += "  (remembered)";
    }
    return out;
}

}  // namespace kelvan::ConsoleDoctor
