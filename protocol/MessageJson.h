#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kelvan {

// A toy message decoded into one JSON line: its opcode by name and its fields, or, for a
// message too short for its layout, {"error": "..."} with tooShort set.
struct ToyMessageJson {
    std::string json;
    bool tooShort = false;
};

// Decodes a message from the toy (kelvan-proto decode and the diagnostic console's log).
ToyMessageJson DescribeToyMessage(std::span<const std::uint8_t> message);

// A command to the toy as one JSON line: its opcode by name (or number) and its argument bytes.
std::string DescribeAppCommand(std::span<const std::uint8_t> packet);

}  // namespace kelvan
