#pragma once

#include <sys/types.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sdbus-c++/sdbus-c++.h>

#include "tests/support/TempFolder.h"

namespace blueztest {

// Starts a program with its output into files (empty: /dev/null); its process id.
pid_t SpawnProgram(std::vector<std::string> args, const std::string& output = {},
                   const std::string& errors = {});
// Asks the process to end and waits for it.
void StopProgram(pid_t pid);
bool ProgramExited(pid_t pid);

// A private D-Bus bus in a temporary folder, a connection of the test's own on it, and this
// process's DBUS_SYSTEM_BUS_ADDRESS pointing at it, so a central made afterwards talks to
// whatever BlueZ is put on it. The daemon stops when it goes away.
class PrivateBus {
  public:
    // With denyBluez, the bus policy keeps every client from BlueZ's object tree, as a system
    // bus does for users outside the groups it lets in.
    explicit PrivateBus(bool denyBluez = false);
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const std::string& address() const { return address_; }
    const testsupport::TempFolder& folder() const { return folder_; }
    sdbus::IConnection& connection() { return *connection_; }
    // Waits until the name has an owner; throws with `what` when `owner` ends first or after
    // a generous while.
    void WaitForName(const std::string& name, pid_t owner, const std::string& what);

    using Interfaces = std::map<std::string, std::map<std::string, sdbus::Variant>>;
    // BlueZ's object tree as it shows it now.
    std::map<sdbus::ObjectPath, Interfaces> ManagedObjects();

  private:
    testsupport::TempFolder folder_;
    std::string address_;
    pid_t daemon_ = -1;
    std::unique_ptr<sdbus::IConnection> connection_;
};

using ManagedObjects = std::map<sdbus::ObjectPath, PrivateBus::Interfaces>;
// The device's Connected in the tree; false for a device it does not show.
bool DeviceConnected(const ManagedObjects& objects, const std::string& address);
// A true-or-false property (Notifying, WriteAcquired) of the characteristic with this UUID;
// false when it is not there.
bool CharacteristicFlag(const ManagedObjects& objects, const std::string& uuid,
                        const std::string& name);

}  // namespace blueztest
