#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kelvan {

// A toy a scan reported, with its signal strength when the report had one.
struct ToySeen {
    std::string address;
    std::optional<int> rssi;  // dBm
};

// Every toy the scans reported, in the order first seen, each with its latest signal.
class ToysSeenList {
  public:
    void Seen(const std::string& address, std::optional<int> rssi);
    const std::vector<ToySeen>& all() const { return toys_; }

  private:
    std::vector<ToySeen> toys_;
};

}  // namespace kelvan
