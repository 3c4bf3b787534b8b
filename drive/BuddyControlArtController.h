#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "toylink/LinkSubscription.h"

namespace engine {
class Engine;
}

namespace kelvan {

// On a control of the drive scene: pressing it greys out every other control that carries
// one, until the toy reports the end of the running sequence or 12 s have passed.
class BuddyControlArtController : public engine::Component {
  public:
    using BuddyControlArtHandler = engine::Event<const std::string&, bool>;
    // Class-wide: (name of the pressed control, whether the others may be used).
    static BuddyControlArtHandler& buddyControlArtHandler(engine::Engine& engine);

    float SEC_MAX_TOY_SEQUENCE_LENGTH = 12.0f;

    void OnButtonClicked();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual void BuddyControlArtListener(const std::string& name, bool isInteractable);

    // Sets the interactable state of this object's button or toggle; false when it has neither.
    bool SetControlInteractable(bool isInteractable);

  private:
    engine::Routine RestoreAfterTimeout();
    void OnSequenceEnded(BLECodes::SequenceType type, std::uint16_t id);
    void Restore();

    engine::SubscriptionId listener_ = 0;
    LinkSubscription<BLECodes::SequenceType, std::uint16_t> sequenceEnded_{
        &BLEManager::OnSequenceEnded};
};

// The same, for controls whose picture follows the turbo colours.
class BuddyControlArtControllerTurboGraphics : public BuddyControlArtController {
  protected:
    void BuddyControlArtListener(const std::string& name, bool isInteractable) override;
};

}  // namespace kelvan
