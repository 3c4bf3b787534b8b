#pragma once

#include "engine/SceneSingleton.h"

namespace platform {
class BluetoothAdapter;
}

namespace kelvan {

// The bridge to the phone's own Bluetooth switch: answers whether Bluetooth is on.
class AndroidPlugin : public engine::SceneSingleton<AndroidPlugin> {
  public:
    // False (logged once) when the platform offers no Bluetooth adapter.
    bool IsBluetoothEnabled();
    // Asks the system to switch Bluetooth on.
    void RequestEnableBluetooth();

  private:
    platform::BluetoothAdapter* Adapter();

    platform::BluetoothAdapter* adapter_ = nullptr;
    bool lookedUp_ = false;
};

}  // namespace kelvan
