#include "doctor/LinkWitness.h"

#include "engine/Engine.h"

namespace kelvan::doctor {

namespace {

constexpr std::uint8_t kAccepted = 1;

}  // namespace

LinkWitness& LinkWitness::Of(engine::Engine& engine) {
    if (auto* witness = engine.FindObjectOfType<LinkWitness>(true)) return *witness;
    auto& object = engine.CreateObject("ConnectionDoctorWitness");
    engine.DontDestroyOnLoad(object);
    return object.AddComponent<LinkWitness>();
}

void LinkWitness::OnDisable() {
    authentication_.Reset();
    status_.Reset();
}

void LinkWitness::Follow(BLEManager& link) {
    if (authentication_.active()) return;
    authentication_.Subscribe(
        &link, [this](std::uint8_t status) { story_.refused = status != kAccepted; });
    status_.Subscribe(&link, [this, &link](bool up) {
        if (up) {
            story_ = {};
        } else if (up_ && !link.IsManualDisconnect) {
            story_.lost = true;
        }
        up_ = up;
    });
}

void LinkWitness::Update(float) {
    BLEManager* link = ExistingLink(engine());
    if (!link) return;
    Follow(*link);
    // A toy found is being connected until the link is up; an address forgotten before then
    // was a connection that never came.
    const bool found = !link->GetMACID().empty();
    if (connecting_ && !found && !up_) ++story_.connectsUnanswered;
    if (found && !connecting_ && !up_) story_.lost = false;
    connecting_ = found && !up_;
}

}  // namespace kelvan::doctor
