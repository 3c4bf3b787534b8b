#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>

namespace engine {

// The platform interfaces main() wires in (BLE central, Bluetooth adapter, audio, ...), one
// object per interface type, owned here and looked up by the app by type.
class PlatformServices {
  public:
    template <typename T>
    T& Provide(std::unique_ptr<T> service) {
        T& ref = *service;
        // shared_ptr<void> keeps T's own deleter.
        services_[std::type_index(typeid(T))] = std::shared_ptr<T>(std::move(service));
        return ref;
    }
    // Makes the implementation as the service of the interface, and returns it as itself.
    template <typename Interface, typename Implementation, typename... Args>
    Implementation& Emplace(Args&&... args) {
        auto service = std::make_unique<Implementation>(std::forward<Args>(args)...);
        Implementation& ref = *service;
        Provide<Interface>(std::move(service));
        return ref;
    }
    // The service of that interface, or nullptr when none was provided.
    template <typename T>
    T* Get() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <typename T>
    void Remove() {
        services_.erase(std::type_index(typeid(T)));
    }

  private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
};

}  // namespace engine
