#pragma once

#include <memory>

#include "engine/Log.h"

namespace Corvax::Utils {

// Base of a plain object with one process-wide instance per type, made on first access; a
// later object replaces the registered one. Main thread only, like the rest of the app.
//
//     class ServiceRegistry : public Corvax::Utils::Singleton<ServiceRegistry> { ... };
template <typename T>
class Singleton {
  public:
    // The registered object; a T made with its parameterless constructor when there is none.
    static T& instance();
    static bool HasInstance() { return registered_ != nullptr; }
    // For tests' teardown, so that each test starts without an instance: ends the one that
    // instance() made and forgets the registered one (one made by user code stays with its
    // owner).
    static void DestroyInstance();

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

  protected:
    Singleton();
    ~Singleton();

  private:
    // Holds the instance that instance() made; one made by user code belongs to its creator.
    struct Owner {
        // Touching the log first makes it outlive the owned instance, whose destructor may log
        // at exit.
        Owner() { static_cast<void>(engine::Debug::MessageReceived()); }
        std::unique_ptr<T> made;
    };
    static Owner& owner() {
        static Owner o;
        return o;
    }

    // A pointer to the base, not to T: T is not yet constructed when it registers.
    static inline Singleton* registered_ = nullptr;
};

template <typename T>
Singleton<T>::Singleton() {
    if (registered_) engine::Debug::LogError("Singleton already exists");
    registered_ = this;
}

template <typename T>
Singleton<T>::~Singleton() {
    // A replaced instance going away must not take its successor's registration with it.
    if (registered_ == this) registered_ = nullptr;
}

template <typename T>
T& Singleton<T>::instance() {
    if (!registered_) owner().made = std::make_unique<T>();
    return static_cast<T&>(*registered_);
}

template <typename T>
void Singleton<T>::DestroyInstance() {
    owner().made.reset();
    registered_ = nullptr;
}

}  // namespace Corvax::Utils
