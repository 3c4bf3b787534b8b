#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/BaseService.h"
#include "core/utils/Singleton.h"
#include "engine/Log.h"

namespace Corvax::Core {

// A type's name with its namespaces, "Corvax::Core::Analytics::LocalyticService".
std::string FullTypeName(const std::type_info& type);

// The core library's services, one live instance per interface, registered under an id.
class ServiceRegistry : public Corvax::Utils::Singleton<ServiceRegistry> {
  public:
    // Records T under the id as the service of interface I and makes it at once. An id used
    // before throws std::logic_error and changes nothing.
    template <typename I, typename T>
    void RegisterService(const std::string& serviceId);

    // Makes the service of an id whose interface has no live instance (its making failed
    // before); anything else, T other than what the id recorded included, does nothing.
    template <typename T>
    void CreateService(const std::string& serviceId);

    // The live service of the interface, or nullptr.
    template <typename I>
    I* GetService();

    // Tells every live service, in registration order, that the user's usage status changed.
    void SignalSystemUsageStatusToServices();

  private:
    struct LiveService {
        std::type_index interfaceType;
        std::shared_ptr<void> instance;  // holds an I*, for GetService<I>
        BaseService* baseService;        // the same object as a BaseService, or nullptr
    };
    struct ConcreteType {
        std::type_index type;
        std::string fullName;
        LiveService (*make)();
    };

    template <typename I, typename T>
    static LiveService Make();

    // Makes the id's service and adds it under its interface, logging how that went.
    void AddInstance(const ConcreteType& concrete);
    const LiveService* FindLive(std::type_index interfaceType) const;

    std::vector<LiveService> _services;  // in the order they were added
    std::map<std::string, ConcreteType> _concreteTypes;
    std::map<std::string, std::type_index> _interfaceTypes;
    // Re-entrant: a service being made may look up another.
    std::recursive_mutex _thisLock;
};

template <typename I, typename T>
ServiceRegistry::LiveService ServiceRegistry::Make() {
    auto made = std::make_shared<T>();
    BaseService* base = nullptr;
    if constexpr (std::is_base_of_v<BaseService, T>) base = made.get();
    return LiveService{typeid(I), std::shared_ptr<I>(std::move(made)), base};
}

template <typename I, typename T>
void ServiceRegistry::RegisterService(const std::string& serviceId) {
    static_assert(std::is_base_of_v<I, T>, "RegisterService<I, T>: T must implement I");
    std::lock_guard lock(_thisLock);
    ConcreteType concrete{typeid(T), FullTypeName(typeid(T)), &Make<I, T>};
    engine::Debug::Log("Register Service : " + concrete.fullName);
    if (_concreteTypes.contains(serviceId))
        throw std::logic_error("A service has already been registered with the id: " + serviceId);
    _interfaceTypes.emplace(serviceId, typeid(I));
    const ConcreteType& recorded =
        _concreteTypes.emplace(serviceId, std::move(concrete)).first->second;
    AddInstance(recorded);
}

template <typename T>
void ServiceRegistry::CreateService(const std::string& serviceId) {
    std::lock_guard lock(_thisLock);
    const auto concrete = _concreteTypes.find(serviceId);
    const auto interfaceType = _interfaceTypes.find(serviceId);
    if (concrete == _concreteTypes.end() || interfaceType == _interfaceTypes.end()) return;
    if (concrete->second.type != std::type_index(typeid(T))) return;
    if (FindLive(interfaceType->second)) return;
    AddInstance(concrete->second);
}

template <typename I>
I* ServiceRegistry::GetService() {
    std::lock_guard lock(_thisLock);
    const LiveService* live = FindLive(typeid(I));
    return live ? static_cast<I*>(live->instance.get()) : nullptr;
}

}  // namespace Corvax::Core
