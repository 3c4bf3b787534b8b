#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sdbus-c++/Types.h>

namespace backends {

// The copy of BlueZ's object tree that the backend keeps up to date from GetManagedObjects,
// InterfacesAdded, InterfacesRemoved and PropertiesChanged, with typed reads that check each
// value's type (a value of the wrong type reads as missing).
class BluezObjects {
  public:
    using Properties = std::map<std::string, sdbus::Variant>;
    using Interfaces = std::map<std::string, Properties>;

    static constexpr const char* kAdapter = "org.bluez.Adapter1";
    static constexpr const char* kDevice = "org.bluez.Device1";
    static constexpr const char* kService = "org.bluez.GattService1";
    static constexpr const char* kCharacteristic = "org.bluez.GattCharacteristic1";

    void Clear() { objects_.clear(); }
    void Add(const std::string& path, const Interfaces& interfaces);
    void Remove(const std::string& path, const std::vector<std::string>& interfaces);
    void Change(const std::string& path, const std::string& interface, const Properties& changed,
                const std::vector<std::string>& invalidated);

    bool Has(const std::string& path, const std::string& interface) const;
    const Properties* Find(const std::string& path, const std::string& interface) const;

    template <typename T>
    std::optional<T> Read(const std::string& path, const std::string& interface,
                          const std::string& name) const {
        const Properties* p = Find(path, interface);
        if (!p) return std::nullopt;
        const auto v = p->find(name);
        if (v == p->end() || !v->second.containsValueOfType<T>()) return std::nullopt;
        return v->second.get<T>();
    }

    // The adapter called `name` (e.g. "hci0"), or the first one when the name is empty.
    std::optional<std::string> Adapter(const std::string& name) const;
    // The device with this address under the adapter.
    std::optional<std::string> DeviceByAddress(const std::string& adapter,
                                               const std::string& address) const;
    std::vector<std::string> Devices(const std::string& adapter) const;
    bool IsDeviceOf(const std::string& adapter, const std::string& device) const;
    // The device's services, and a service's characteristics, in handle order.
    std::vector<std::string> Services(const std::string& device) const;
    std::vector<std::string> Characteristics(const std::string& service) const;
    // The characteristic with these UUIDs on the device (UUIDs compared without case).
    std::optional<std::string> Characteristic(const std::string& device, const std::string& service,
                                              const std::string& characteristic) const;

  private:
    std::vector<std::string> Children(const std::string& parent, const char* interface,
                                      const char* link) const;

    std::map<std::string, Interfaces> objects_;
};

// Whether two UUIDs are the same, ignoring case.
bool SameUuid(const std::string& a, const std::string& b);

}  // namespace backends
