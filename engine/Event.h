#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace engine {

// Identifies one subscription of an Event; zero means "no subscription".
using SubscriptionId = std::uint64_t;

// A multicast callback list, raised synchronously in subscription order.
//
// Handlers may subscribe or unsubscribe from inside a raise: a handler added during a raise
// is first called by the next raise, and a handler removed during a raise is not called
// again, not even later in the same raise (so a handler can never reach an object that
// unsubscribed while going away).
template <typename... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] SubscriptionId Subscribe(Handler handler) {
        const SubscriptionId id = ++lastId_;
        slots_.push_back(Slot{id, std::move(handler)});
        return id;
    }

    // Removes the subscription; an unknown or zero id is ignored.
    void Unsubscribe(SubscriptionId id) {
        if (id == 0) return;
        for (auto& slot : slots_) {
            if (slot.id == id) {
                slot.id = 0;
                deadSlots_ = true;
                break;
            }
        }
        Compact();
    }

    void UnsubscribeAll() {
        for (auto& slot : slots_)
            slot.id = 0;
        deadSlots_ = !slots_.empty();
        Compact();
    }

    bool HasListeners() const {
        for (const auto& slot : slots_)
            if (slot.id != 0) return true;
        return false;
    }

    void Raise(Args... args) {
        ++raising_;
        const std::size_t count = slots_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (slots_[i].id == 0) continue;
            // Slots live in a deque and are only erased outside a raise, so the running
            // handler stays in place even when others subscribe from inside it.
            slots_[i].handler(args...);
        }
        --raising_;
        Compact();
    }

    void operator()(Args... args) { Raise(args...); }

  private:
    struct Slot {
        SubscriptionId id;
        Handler handler;
    };

    void Compact() {
        if (raising_ > 0 || !deadSlots_) return;
        std::erase_if(slots_, [](const Slot& s) { return s.id == 0; });
        deadSlots_ = false;
    }

    std::deque<Slot> slots_;
    SubscriptionId lastId_ = 0;
    int raising_ = 0;
    bool deadSlots_ = false;
};

// Unsubscribes from its event when it goes away; for handlers whose owner may end first.
class ScopedSubscription {
  public:
    ScopedSubscription() = default;
    template <typename... Args>
    ScopedSubscription(Event<Args...>& event, typename Event<Args...>::Handler handler)
        : cancel_([&event, id = event.Subscribe(std::move(handler))] { event.Unsubscribe(id); }) {}
    ScopedSubscription(ScopedSubscription&& other) noexcept : cancel_(std::move(other.cancel_)) {
        other.cancel_ = nullptr;
    }
    ScopedSubscription& operator=(ScopedSubscription&& other) noexcept {
        if (this != &other) {
            Reset();
            cancel_ = std::move(other.cancel_);
            other.cancel_ = nullptr;
        }
        return *this;
    }
    ~ScopedSubscription() { Reset(); }

    void Reset() {
        if (cancel_) cancel_();
        cancel_ = nullptr;
    }

  private:
    std::function<void()> cancel_;
};

}  // namespace engine
