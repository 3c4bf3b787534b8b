#include "toylink/ToysSeen.h"

#include <algorithm>

namespace kelvan {

void ToysSeenList::Seen(const std::string& address, std::optional<int> rssi) {
    const auto it = std::find_if(toys_.begin(), toys_.end(),
                                 [&](const ToySeen& t) { return t.address == address; });
    if (it == toys_.end())
        toys_.push_back({address, rssi});
    else if (rssi)
        it->rssi = rssi;
}

}  // namespace kelvan
