#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/ConnectionFacts.h"

namespace engine {
class MainThreadQueue;
}

namespace backends {

// The connection facts as BlueZ and the kernel know them: whether org.bluez is on the system
// bus (or the one in DBUS_SYSTEM_BUS_ADDRESS) and lets this program in, the adapter and its
// power, the radio kill switch (rfkill) and the devices seen with their signal. Each gathering
// opens a bus connection of its own, so the app's central is never disturbed.
class BluezConnectionProbe final : public platform::ConnectionProbe {
  public:
    struct Options {
        std::string adapterName;  // empty: the first adapter
        std::string rfkillFolder = "/sys/class/rfkill";
        // With a value above 0, a discovery of that many seconds first, so toys nearby show.
        double scanSeconds = 0;
        // Connects the strongest toy seen (and disconnects it) to see whether it answers.
        bool tryConnect = false;
    };

    // `mainThread` takes the answers of Gather; may be null when only GatherNow is used.
    BluezConnectionProbe(engine::MainThreadQueue* mainThread, Options options);
    ~BluezConnectionProbe() override;
    BluezConnectionProbe(const BluezConnectionProbe&) = delete;
    BluezConnectionProbe& operator=(const BluezConnectionProbe&) = delete;

    // Blocks until the facts are in (with a scan, for its length).
    platform::ConnectionFacts GatherNow() const;
    // The same on a thread of its own; `done` on the main thread while the probe lives.
    void Gather(std::function<void(platform::ConnectionFacts)> done) override;

  private:
    engine::MainThreadQueue* mainThread_;
    Options options_;
    std::shared_ptr<bool> alive_;  // read and reset only on the main thread
    std::mutex threadMutex_;
    std::thread worker_;
};

// Whether a radio kill switch blocks Bluetooth: a `type` of "bluetooth" with `soft` or `hard`
// at 1 in any entry of the folder (the kernel's /sys/class/rfkill).
bool BluetoothBlocked(const std::string& rfkillFolder);

}  // namespace backends
