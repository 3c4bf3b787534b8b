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
// Every toy the link's scans reported, one a line with its signal; the toy that accepted this
// phone before is marked.
std::string ToysSeenText(const std::vector<ToySeen>& toys, const std::string& remembered);

}  // namespace kelvan::ConsoleDoctor
