#include "core/ServiceRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <optional>
#include <utility>

#include "engine/Log.h"

namespace Corvax::Core {

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return (status == 0 && demangled) ? demangled.get() : type.name();
}

void ServiceRegistry::AddInstance(const ConcreteType& concrete) {
    std::optional<LiveService> made;
    try {
        made = concrete.make();
    } catch (...) {
        // A constructor that throws leaves the interface without an instance.
    }
    // A second id for an interface that is already served cannot add its instance either.
    if (!made || FindLive(made->interfaceType)) {
        engine::Debug::LogError("Failed to create service : " + concrete.fullName);
        return;
    }
    _services.push_back(std::move(*made));
    engine::Debug::Log("Service Created : " + concrete.fullName);
}

const ServiceRegistry::LiveService* ServiceRegistry::FindLive(std::type_index interfaceType) const {
    for (const LiveService& live : _services)
        if (live.interfaceType == interfaceType) return &live;
    return nullptr;
}

void ServiceRegistry::SignalSystemUsageStatusToServices() {
    // Without the lock, as callers are all on the main thread; by index, as a service may
    // register another while it updates.
    for (std::size_t i = 0; i < _services.size(); ++i) {
        if (BaseService* base = _services[i].baseService)
            base->UpdateUsageStatus();
        else
            engine::Debug::Log("Service is not a Base Service");
    }
}

}  // namespace Corvax::Core
