/*
 * Keeps a map from object path to interfaces to properties and answers questions about adapters,
 * devices, services and characteristics from it, without any bus call. Add, Remove and Change fold
 * incoming data into the map; the lookups scan it in path order and read values through Find and
 * Read. Ownership between objects comes from a link property, with the path prefix as fallback.
 * The class has no lock, so its users must keep changes and reads from overlapping.
 */
#include "backends/bluez/BluezObjects.h"

#include <algorithm>
#include <cctype>

namespace backends {

bool SameUuid(const std::string& a, const std::string& b) {
    // The sizes are compared first because this form of std::equal would read past the end of a
    // shorter b. A short UUID such as "180f" does not match its full 128-bit form. DeviceByAddress
    // uses the same comparison for addresses.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Merges instead of replacing: a second Add for a known path keeps its other interfaces and
// properties and overwrites just the values it brings.
void BluezObjects::Add(const std::string& path, const Interfaces& interfaces) {
    Interfaces& known = objects_[path];
    for (const auto& [name, properties] : interfaces) {
        Properties& mine = known[name];
        for (const auto& [key, value] : properties)
            mine[key] = value;
    }
}

void BluezObjects::Remove(const std::string& path, const std::vector<std::string>& interfaces) {
    const auto found = objects_.find(path);
    if (found == objects_.end()) return;
    for (const std::string& name : interfaces)
        found->second.erase(name);
    // An object lives as long as it has an interface; dropping the empty entry keeps the map from
    // filling with dead paths.
    if (found->second.empty()) objects_.erase(found);
}

// Changes for an unknown object or interface are dropped, since creating an entry here would make
// Has report an interface that was never added. Invalidated keys are erased last, so a key in both
// lists ends up missing and Read gives nullopt for it.
void BluezObjects::Change(const std::string& path, const std::string& interface,
                          const Properties& changed, const std::vector<std::string>& invalidated) {
    const auto object = objects_.find(path);
    if (object == objects_.end()) return;
    const auto props = object->second.find(interface);
    if (props == object->second.end()) return;
    for (const auto& [key, value] : changed)
        props->second[key] = value;
    for (const std::string& key : invalidated)
        props->second.erase(key);
}

bool BluezObjects::Has(const std::string& path, const std::string& interface) const {
    return Find(path, interface) != nullptr;
}

// The pointer leads into the map itself: Change alters what it points to, and removing the
// interface or calling Clear leaves it dangling.
const BluezObjects::Properties* BluezObjects::Find(const std::string& path,
                                                   const std::string& interface) const {
    const auto object = objects_.find(path);
    if (object == objects_.end()) return nullptr;
    const auto props = object->second.find(interface);
    return props == object->second.end() ? nullptr : &props->second;
}

std::optional<std::string> BluezObjects::Adapter(const std::string& name) const {
    for (const auto& [path, interfaces] : objects_) {
        if (!interfaces.count(kAdapter)) continue;
        // For "/org/bluez/hci0" the last slash is at 10, so the text from 11 on, "hci0", is
        // compared with the name.
        const auto slash = path.rfind('/');
        if (name.empty() || path.substr(slash + 1) == name) return path;
    }
    return std::nullopt;
}

std::optional<std::string> BluezObjects::DeviceByAddress(const std::string& adapter,
                                                         const std::string& address) const {
    for (const auto& [path, interfaces] : objects_) {
        if (!interfaces.count(kDevice) || !IsDeviceOf(adapter, path)) continue;
        const auto a = Read<std::string>(path, kDevice, "Address");
        if (a && SameUuid(*a, address)) return path;
    }
    return std::nullopt;
}

std::vector<std::string> BluezObjects::Devices(const std::string& adapter) const {
    std::vector<std::string> devices;
    for (const auto& [path, interfaces] : objects_)
        if (interfaces.count(kDevice) && IsDeviceOf(adapter, path)) devices.push_back(path);
    return devices;
}

bool BluezObjects::IsDeviceOf(const std::string& adapter, const std::string& device) const {
    const auto owner = Read<sdbus::ObjectPath>(device, kDevice, "Adapter");
    if (owner) return *owner == adapter;
    // The added slash keeps ".../hci1" from claiming the devices of ".../hci10".
    return device.rfind(adapter + "/", 0) == 0;
}

std::vector<std::string> BluezObjects::Children(const std::string& parent, const char* interface,
                                                const char* link) const {
    std::vector<std::string> children;
    for (const auto& [path, interfaces] : objects_) {
        if (!interfaces.count(interface)) continue;
        const auto owner = Read<sdbus::ObjectPath>(path, interface, link);
        if (owner ? *owner == parent : path.rfind(parent + "/", 0) == 0) children.push_back(path);
    }
    // Paths end in hexadecimal handles of equal width, so their order is the handle order.
    return children;
}

std::vector<std::string> BluezObjects::Services(const std::string& device) const {
    return Children(device, kService, "Device");
}

std::vector<std::string> BluezObjects::Characteristics(const std::string& service) const {
    return Children(service, kCharacteristic, "Service");
}

std::optional<std::string> BluezObjects::Characteristic(const std::string& device,
                                                        const std::string& service,
                                                        const std::string& characteristic) const {
    // A device may carry the same service UUID more than once, so the search goes on to the next
    // match when one lacks the characteristic.
    for (const std::string& s : Services(device)) {
        const auto uuid = Read<std::string>(s, kService, "UUID");
        if (!uuid || !SameUuid(*uuid, service)) continue;
        for (const std::string& c : Characteristics(s)) {
            const auto cu = Read<std::string>(c, kCharacteristic, "UUID");
            if (cu && SameUuid(*cu, characteristic)) return c;
        }
    }
    return std::nullopt;
}

}  // namespace backends
