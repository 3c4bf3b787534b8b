#pragma once

namespace platform {

// The phone's Bluetooth switch: whether the adapter is on, and asking to turn it on.
class BluetoothAdapter {
  public:
    virtual ~BluetoothAdapter() = default;
    virtual bool IsBluetoothEnabled() const = 0;
    // Asks the system to switch Bluetooth on (on a phone, the system dialog).
    virtual void RequestEnable() = 0;
};

}  // namespace platform
