#pragma once

#include <memory>

namespace engine {

// Marks the lifetime of an object or component, so that Weak references can tell when it
// has gone away.
class LifeToken {
  public:
    LifeToken() : token_(std::make_shared<char>()) {}
    LifeToken(const LifeToken&) : LifeToken() {}
    LifeToken& operator=(const LifeToken&) { return *this; }
    std::weak_ptr<char> Watch() const { return token_; }

  private:
    std::shared_ptr<char> token_;
};

// A reference to an object or component that reads as null once its target is destroyed.
template <typename T>
class Weak {
  public:
    Weak() = default;
    Weak(T* target, const LifeToken& token) : target_(target), watch_(token.Watch()) {}
    template <typename U>
    Weak(T* target, const Weak<U>& other) : target_(target), watch_(other.watch_) {}

    T* get() const { return watch_.expired() ? nullptr : target_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        target_ = nullptr;
        watch_.reset();
    }

  private:
    template <typename U>
    friend class Weak;
    T* target_ = nullptr;
    std::weak_ptr<char> watch_;
};

}  // namespace engine
