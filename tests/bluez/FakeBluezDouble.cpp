// The project's own fake BlueZ as a BluezDouble.
#include <string>
#include <vector>

#include "tests/bluez/BluezDouble.h"
#include "tests/bluez/FakeBluezBus.h"

namespace blueztest {

namespace {

class FakeBluezDouble final : public BluezDouble {
  public:
    explicit FakeBluezDouble(const DoubleOptions& options)
        : fake_(options.radioOff ? std::vector<std::string>{"--radio-off"}
                                 : std::vector<std::string>{}) {
        fake_.SetRadioOffOrder("links-first");
    }

    void ToyOff() override { fake_.Toy("power_off"); }
    void ToyOn() override { fake_.Toy("power_on"); }
    void SetRadio(bool on) override { fake_.SetRadio(on); }
    void RemoveAdapter() override { fake_.RemoveAdapter(); }
    void ResolveServices(bool resolve) override { fake_.ResolveServicesAfter(resolve ? 0 : -1); }
    void StopBluez() override { fake_.StopFake(); }
    void StartBluez() override {
        fake_.StartFake();
        fake_.SetRadioOffOrder("links-first");
    }
    void Notify(const std::vector<Bytes>& values) override {
        fake_.control()
            .callMethod("NotifyFromToy")
            .onInterface("org.kelvan.FakeBluez1")
            .withArguments(values);
    }
    std::vector<Bytes> TakeWritten() override {
        std::vector<Bytes> written;
        for (auto& r : fake_.TakeReceived())
            written.push_back(std::move(r.bytes));
        return written;
    }
    void FailWrites(bool fail) override {
        fake_.control()
            .callMethod("FailWrites")
            .onInterface("org.kelvan.FakeBluez1")
            .withArguments(fail);
    }
    void OfferAcquireWrite(bool offer) override {
        fake_.control()
            .callMethod("OfferAcquireWrite")
            .onInterface("org.kelvan.FakeBluez1")
            .withArguments(offer);
    }
    ManagedObjects Tree() override { return fake_.ManagedObjects(); }
    sdbus::IConnection& Connection() override { return fake_.connection(); }
    std::string Log() override { return {}; }

  private:
    FakeBluezBus fake_;
};

}  // namespace

std::unique_ptr<BluezDouble> StartFakeBluez(const DoubleOptions& options) {
    return std::make_unique<FakeBluezDouble>(options);
}

}  // namespace blueztest
