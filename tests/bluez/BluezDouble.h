#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/bluez/PrivateBus.h"

namespace blueztest {

// A BlueZ on a private bus with the toy in range, as the tests act on it: the project's own
// fake or python-dbusmock's bluez5 template, so the same expectations run against both.
class BluezDouble {
  public:
    using Bytes = std::vector<std::uint8_t>;
    virtual ~BluezDouble() = default;

    // The toy switched off: its link drops and connecting to it fails. And on again.
    virtual void ToyOff() = 0;
    virtual void ToyOn() = 0;
    // A radio switched off drops its links first, then reports itself off.
    virtual void SetRadio(bool on) = 0;
    // The adapter unplugged.
    virtual void RemoveAdapter() = 0;
    // Whether a connection's services resolve (now, for a connection that is up).
    virtual void ResolveServices(bool resolve) = 0;
    // Ends BlueZ, as bluetoothd ending would; and starts it again, the toy in range.
    virtual void StopBluez() = 0;
    virtual void StartBluez() = 0;
    // The toy notifies these values on its notifying characteristic, in order.
    virtual void Notify(const std::vector<Bytes>& values) = 0;
    // What reached the toy's write characteristic since the last call, in order.
    virtual std::vector<Bytes> TakeWritten() = 0;
    virtual void FailWrites(bool fail) = 0;
    // Whether a write socket is offered (AcquireWrite), as BlueZ does; else WriteValue only.
    virtual void OfferAcquireWrite(bool offer) = 0;
    virtual ManagedObjects Tree() = 0;
    // A connection of the test's own on the bus, as another program's would be.
    virtual sdbus::IConnection& Connection() = 0;
    // What the BlueZ said about itself, for a failure's message.
    virtual std::string Log() = 0;

    bool DeviceConnected(const std::string& address) {
        return blueztest::DeviceConnected(Tree(), address);
    }
    bool Notifying(const std::string& uuid) {
        return CharacteristicFlag(Tree(), uuid, "Notifying");
    }
    bool WriteAcquired(const std::string& uuid) {
        return CharacteristicFlag(Tree(), uuid, "WriteAcquired");
    }
};

struct DoubleOptions {
    bool radioOff = false;
};

// Each starts its BlueZ on a fresh private bus with the toy in range.
std::unique_ptr<BluezDouble> StartFakeBluez(const DoubleOptions& options);
std::unique_ptr<BluezDouble> StartDbusmockBluez(const DoubleOptions& options);

// A BlueZ the tests run against, by name.
struct BluezKind {
    const char* name;
    std::function<std::unique_ptr<BluezDouble>(const DoubleOptions&)> start;
};
inline void PrintTo(const BluezKind& kind, std::ostream* out) {
    *out << kind.name;
}
inline const BluezKind kOwnFake{"OwnFake", StartFakeBluez};
inline const BluezKind kDbusmock{"Dbusmock", StartDbusmockBluez};

}  // namespace blueztest
