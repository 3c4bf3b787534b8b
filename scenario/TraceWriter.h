#pragma once

#include <nlohmann/json.hpp>

#include <ostream>

namespace kelvan::scenario {

// Writes the trace: JSON Lines, each object starting with "t", the app time in seconds with
// three decimals, then the given fields in their order.
class TraceWriter {
  public:
    explicit TraceWriter(std::ostream& out) : out_(out) {}
    void Write(double time, const nlohmann::ordered_json& fields);

  private:
    std::ostream& out_;
};

}  // namespace kelvan::scenario
