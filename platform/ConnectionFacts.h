#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// A device the phone's Bluetooth has seen advertising, with its signal strength.
struct SeenDevice {
    std::string address;
    std::string name;
    int rssi = 0;  // dBm; 0 when not known
};

// Why the last link that was up went down, as far as the platform can tell.
enum class LinkLoss { None, RadioOff, OutOfRange, ToySwitchedOff, Unknown };

// What the platform knows about reaching the toy: the Bluetooth service and adapter, the
// devices it has seen and what became of its connections.
struct ConnectionFacts {
    bool serviceRunning = true;  // the Bluetooth service answers (BlueZ owns org.bluez)
    bool accessAllowed = true;   // this program may talk to it
    bool adapterPresent = true;
    bool powered = true;
    bool blocked = false;  // switched off by a radio kill switch (rfkill), soft or hard
    std::vector<SeenDevice> seen;
    int connectsUnanswered = 0;      // connections asked of a toy that never came up
    bool toyWaitsForButton = false;  // a toy connected but has not accepted this phone yet
    bool linkUp = false;
    LinkLoss lastLoss = LinkLoss::None;
};

// Gathers the connection facts; `done` runs on the app's main thread.
class ConnectionProbe {
  public:
    virtual ~ConnectionProbe() = default;
    virtual void Gather(std::function<void(ConnectionFacts)> done) = 0;
};

}  // namespace platform
