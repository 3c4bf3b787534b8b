#include "tools/fake-bluez/FakeControl.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "sim/ToyActions.h"

namespace fakebluez {

FakeControl::FakeControl(sdbus::IConnection& connection, FakeBluez& fake)
    : fake_(fake), object_(sdbus::createObject(connection, kPath)) {
    auto& o = *object_;
    o.registerMethod("Toy")
        .onInterface(kInterface)
        .implementedAs(
            [this](const std::string& action, double x, double y, double level) -> std::string {
                // The bus answer: empty when done, else the refusal.
                const auto done = sim::ApplyToyAction(fake_.world(), action, x, y, level);
                return done ? std::string() : done.error().text();
            });
    o.registerMethod("SetRadio").onInterface(kInterface).implementedAs([this](bool on) {
        fake_.SetRadio(on);
    });
    o.registerMethod("SetRadioOffOrder")
        .onInterface(kInterface)
        .implementedAs([this](const std::string& order) {
            if (order == "links-first")
                fake_.SetRadioOffOrder(RadioOffOrder::LinksFirst);
            else if (order == "powered-first")
                fake_.SetRadioOffOrder(RadioOffOrder::PoweredFirst);
            else
                throw sdbus::Error("org.kelvan.Error.InvalidArguments",
                                   "the order is links-first or powered-first, not " + order);
        });
    o.registerMethod("RemoveAdapter").onInterface(kInterface).implementedAs([this] {
        fake_.RemoveAdapter();
    });
    o.registerMethod("RestoreAdapter").onInterface(kInterface).implementedAs([this] {
        fake_.RestoreAdapter();
    });
    o.registerMethod("ResolveServicesAfter")
        .onInterface(kInterface)
        .implementedAs([this](double seconds) { fake_.ResolveServicesAfter(seconds); });
    o.registerMethod("HoldWriteResponses").onInterface(kInterface).implementedAs([this](bool hold) {
        fake_.HoldWriteResponses(hold);
    });
    o.registerMethod("Faults")
        .onInterface(kInterface)
        .implementedAs([this](double drop, double duplicate, double truncate,
                              double disconnectEvery, double writeFailure, double delay,
                              double delaySeconds) {
            sim::FaultSettings settings;
            settings.dropProbability = drop;
            settings.duplicateProbability = duplicate;
            settings.truncateProbability = truncate;
            settings.meanSecondsBetweenDisconnects = disconnectEvery;
            settings.writeFailureProbability = writeFailure;
            settings.delayProbability = delay;
            settings.delaySeconds = delaySeconds;
            fake_.world().ConfigureFaults(settings);
        });
    o.registerMethod("FailConnections")
        .onInterface(kInterface)
        .implementedAs([this](double probability) {
            sim::FaultSettings settings = fake_.world().faults().settings();
            settings.connectFailureProbability = probability;
            fake_.world().ConfigureFaults(settings);
        });
    o.registerMethod("SetRssi")
        .onInterface(kInterface)
        .implementedAs([this](const std::string& address, std::int32_t rssi) {
            fake_.world().radio().SetRssi(address, rssi);
        });
    o.registerMethod("AddTestDevice")
        .onInterface(kInterface)
        .implementedAs([this](const std::string& kind) { return fake_.AddTestDevice(kind); });
    o.registerMethod("HideToyNameFor")
        .onInterface(kInterface)
        .implementedAs([this](double seconds) { fake_.HideToyNameFor(seconds); });
    o.registerMethod("FailWrites").onInterface(kInterface).implementedAs([this](bool fail) {
        fake_.FailWrites(fail);
    });
    o.registerMethod("OfferAcquireWrite").onInterface(kInterface).implementedAs([this](bool offer) {
        fake_.OfferAcquireWrite(offer);
    });
    o.registerMethod("DelayStartNotify")
        .onInterface(kInterface)
        .implementedAs([this](double seconds) { fake_.DelayStartNotify(seconds); });
    o.registerMethod("NotifyFromToy")
        .onInterface(kInterface)
        .implementedAs([this](const std::vector<std::vector<std::uint8_t>>& packets) {
            fake_.NotifyFromToy(packets);
        });
    o.registerMethod("TakeReceived").onInterface(kInterface).implementedAs([this] {
        std::vector<sdbus::Struct<std::int64_t, std::vector<std::uint8_t>, bool>> out;
        for (Receipt& r : fake_.TakeReceived())
            out.emplace_back(r.steadyNanoseconds, std::move(r.bytes), r.viaSocket);
        return out;
    });
    o.finishRegistration();
}

}  // namespace fakebluez
