#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include <sdbus-c++/sdbus-c++.h>

#include "tests/bluez/BluezDouble.h"
#include "tests/bluez/PrivateBus.h"

namespace blueztest {

// python-dbusmock's bluez5 template (a BlueZ look-alike this project did not write) on a
// private bus, with the toy put in through the mock's own interface by
// tools/dbusmock-toy/add-toy.py. Fails with a clear message when python3-dbusmock is missing.
class DbusmockBluez final : public BluezDouble {
  public:
    struct Options {
        bool radioOff = false;
        bool paired = false;  // BlueZ has bonded with the toy (the template's PairDevice)
    };
    // With a bridgeToyState folder, the virtual toy answers behind the mock
    // (kelvan-dbusmock-bridge, keeping its memory there) rather than the test.
    explicit DbusmockBluez(const Options& options, std::string bridgeToyState = {});
    ~DbusmockBluez() override;

    void ToyOff() override;
    void ToyOn() override;
    void SetRadio(bool on) override;
    void RemoveAdapter() override;
    void ResolveServices(bool resolve) override;
    void StopBluez() override;
    void StartBluez() override;
    void Notify(const std::vector<Bytes>& values) override;
    std::vector<Bytes> TakeWritten() override;
    void FailWrites(bool fail) override;
    void OfferAcquireWrite(bool offer) override;
    ManagedObjects Tree() override { return bus_.ManagedObjects(); }
    sdbus::IConnection& Connection() override { return bus_.connection(); }
    std::string Log() override;

    // The template's Adapter1.RemoveDevice: the toy leaves BlueZ's tree, connected or not.
    void ForgetToy();

  private:
    sdbus::IProxy& Control();

    Options options_;
    std::string bridgeToyState_;
    PrivateBus bus_;
    pid_t mock_ = -1;
    pid_t bridge_ = -1;
    std::unique_ptr<sdbus::IProxy> root_;
};

}  // namespace blueztest
