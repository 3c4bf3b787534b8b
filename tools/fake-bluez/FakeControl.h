#pragma once

#include <memory>

#include <sdbus-c++/sdbus-c++.h>

#include "tools/fake-bluez/FakeBluez.h"

namespace fakebluez {

// The fake's own interface on the bus (org.kelvan.FakeBluez1 at /org/kelvan/FakeBluez):
// what a test or the scenario runner does to the virtual toy and the air around it.
class FakeControl {
  public:
    static constexpr const char* kPath = "/org/kelvan/FakeBluez";
    static constexpr const char* kInterface = "org.kelvan.FakeBluez1";

    FakeControl(sdbus::IConnection& connection, FakeBluez& fake);

  private:
    FakeBluez& fake_;
    std::unique_ptr<sdbus::IObject> object_;
};

}  // namespace fakebluez
