#include "tests/bluez/FakeBluezBus.h"

#include <stdexcept>
#include <utility>

namespace blueztest {

FakeBluezBus::FakeBluezBus(const std::vector<std::string>& fakeArgs, bool denyBluez)
    : bus_(denyBluez), fakeArgs_(fakeArgs) {
    StartFake();
    control_ = sdbus::createProxy(bus_.connection(), "org.bluez", "/org/kelvan/FakeBluez");
}

FakeBluezBus::~FakeBluezBus() {
    control_.reset();
    StopProgram(fake_);
}

void FakeBluezBus::Toy(const std::string& action) {
    std::string error;
    control_->callMethod("Toy")
        .onInterface("org.kelvan.FakeBluez1")
        .withArguments(action, 0.0, 0.0, 0.0)
        .storeResultsTo(error);
    if (!error.empty()) throw std::runtime_error(error);
}

void FakeBluezBus::StartFake() {
    std::vector<std::string> args{KELVAN_FAKE_BLUEZ_PATH};
    args.insert(args.end(), fakeArgs_.begin(), fakeArgs_.end());
    fake_ = SpawnProgram(args);
    bus_.WaitForName("org.bluez", fake_, "kelvan-fake-bluez");
}

void FakeBluezBus::StopFake() {
    StopProgram(std::exchange(fake_, -1));
}

void FakeBluezBus::SetRadio(bool on) {
    control_->callMethod("SetRadio").onInterface("org.kelvan.FakeBluez1").withArguments(on);
}

void FakeBluezBus::SetRadioOffOrder(const std::string& order) {
    control_->callMethod("SetRadioOffOrder")
        .onInterface("org.kelvan.FakeBluez1")
        .withArguments(order);
}

void FakeBluezBus::RemoveAdapter() {
    control_->callMethod("RemoveAdapter").onInterface("org.kelvan.FakeBluez1");
}

void FakeBluezBus::RestoreAdapter() {
    control_->callMethod("RestoreAdapter").onInterface("org.kelvan.FakeBluez1");
}

void FakeBluezBus::ResolveServicesAfter(double seconds) {
    control_->callMethod("ResolveServicesAfter")
        .onInterface("org.kelvan.FakeBluez1")
        .withArguments(seconds);
}

void FakeBluezBus::HoldWriteResponses(bool hold) {
    control_->callMethod("HoldWriteResponses")
        .onInterface("org.kelvan.FakeBluez1")
        .withArguments(hold);
}

std::map<sdbus::ObjectPath, FakeBluezBus::Interfaces> FakeBluezBus::ManagedObjects() {
    return bus_.ManagedObjects();
}

bool FakeBluezBus::DeviceConnected(const std::string& address) {
    return blueztest::DeviceConnected(ManagedObjects(), address);
}

std::vector<FakeBluezBus::Receipt> FakeBluezBus::TakeReceived() {
    std::vector<sdbus::Struct<std::int64_t, std::vector<std::uint8_t>, bool>> raw;
    control_->callMethod("TakeReceived").onInterface("org.kelvan.FakeBluez1").storeResultsTo(raw);
    std::vector<Receipt> out;
    for (auto& r : raw)
        out.push_back({std::get<0>(r), std::get<1>(r), std::get<2>(r)});
    return out;
}

}  // namespace blueztest
