#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Weak.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace kelvan {

class BatteryLevelController;
class SqueakMeterController;

// The Under the Hood scene: keeps the toy out of app mode for the visit, slides the panels in
// and out, shows the first-visit instructions and greets by the squeaky wheel or the battery.
class UnderTheHoodController : public engine::Component {
  public:
    static constexpr float SEC_BEFORE_GREETING = 1.0f;
    static constexpr float SEC_BEFORE_MAIN_MENU = 1.2f;
    static constexpr float SEC_LOOP_FADE = 0.5f;
    // Above this battery percentage the toy says it is charged.
    static constexpr int FULL_BATTERY_PERCENT = 80;
    static constexpr const char* SPRITE_FOLDER = "Sprites/UnderTheHood/";

    // The sliding panels listen to it: true slides them on screen, false off.
    static engine::Event<bool>& SlideComponents(engine::Engine& engine);

    engine::Weak<engine::GameObject> instructions;
    bool slideComponents = true;
    engine::Weak<BatteryLevelController> batteryLevelController;
    engine::Weak<SqueakMeterController> squeakMeterController;

    void OnBackButtonClicked();
    void OnHelpButtonClicked();
    void OnCloseInstructionsButtonClicked();

  protected:
    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

  private:
    void SlideInAndGreet();
    engine::Routine Greeting();

    bool leaving_ = false;
};

}  // namespace kelvan
