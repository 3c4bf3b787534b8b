#pragma once

#include <utility>

#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/Weak.h"
#include "engine/WeakObject.h"
#include "toylink/BLEManager.h"

namespace kelvan {

// The toy link if one lives in the engine; never makes one (a widget must not bring up a link).
inline BLEManager* ExistingLink(engine::Engine& engine) {
    return engine.FindObjectOfType<BLEManager>(true);
}

// One subscription to an event of the toy link, dropped again safely even when the link went
// first.
template <typename... Args>
class LinkSubscription {
  public:
    using EventMember = engine::Event<Args...> BLEManager::*;
    using Handler = typename engine::Event<Args...>::Handler;

    explicit LinkSubscription(EventMember event) : event_(event) {}
    LinkSubscription(const LinkSubscription&) = delete;
    LinkSubscription& operator=(const LinkSubscription&) = delete;
    ~LinkSubscription() { Reset(); }

    // Does nothing without a link.
    void Subscribe(BLEManager* link, Handler handler) {
        Reset();
        if (!link) return;
        link_ = engine::WeakRef(link);
        id_ = (link->*event_).Subscribe(std::move(handler));
    }
    void Reset() {
        if (BLEManager* link = link_.get()) (link->*event_).Unsubscribe(id_);
        link_.reset();
        id_ = 0;
    }
    bool active() const { return link_.get() != nullptr; }

  private:
    EventMember event_;
    engine::Weak<BLEManager> link_;
    engine::SubscriptionId id_ = 0;
};

}  // namespace kelvan
