#pragma once

#include <string>
#include <vector>

#include "doctor/Diagnosis.h"
#include "platform/ConnectionFacts.h"
#include "toylink/ToysSeen.h"

namespace kelvan::ConsoleDoctor {

// The connection doctor's raw facts for a developer: the cause by name, the Bluetooth service,
// adapter and link, and every device the platform has seen with its signal.
std::string FactsText(const platform::ConnectionFacts& facts, const doctor::Diagnosis& diagnosis);
// The toys the link's scans reported, then those only the console's own scan heard; a signal
// the console heard is the newer one.
std::vector<ToySeen> Merge(std::vector<ToySeen> link, const std::vector<ToySeen>& heard);
// Every toy the link's scans reported, one a line with its signal; the toy that accepted this
// phone before is marked, the toy the link holds (`held`) said to be connected.
std::string ToysSeenText(const std::vector<ToySeen>& toys, const std::string& remembered,
                         const std::string& held = {});

}  // namespace kelvan::ConsoleDoctor
