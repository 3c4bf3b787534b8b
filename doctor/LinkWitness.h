#pragma once

#include <cstdint>

#include "doctor/Diagnosis.h"
#include "engine/Component.h"
#include "toylink/LinkSubscription.h"

namespace kelvan::doctor {

// Watches the toy link for the connection doctor: the toy refusing this phone, connections
// that never came up and links lost without the app asking. It only reads the link.
class LinkWitness : public engine::Component {
  public:
    const LinkStory& story() const { return story_; }
    // The one witness of the engine, made on the first call; it outlives scene changes.
    static LinkWitness& Of(engine::Engine& engine);

  protected:
    void Update(float deltaTime) override;
    void OnDisable() override;

  private:
    void Follow(BLEManager& link);

    LinkStory story_;
    bool connecting_ = false;  // a toy was found and its connection is under way
    bool up_ = false;
    LinkSubscription<std::uint8_t> authentication_{&BLEManager::OnAuthenticationStatusReceived};
    LinkSubscription<bool> status_{&BLEManager::OnBLEStatusChanged};
};

}  // namespace kelvan::doctor
