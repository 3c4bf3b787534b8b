#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Weak.h"

namespace engine {
class GameObject;
}

namespace kelvan {

// Animates the searching graphic of the pairing popups: a ring of small lights of which one at
// a time is lit, moving clockwise, inside two circles that keep turning.
class SearchingPopupController : public engine::Component {
  public:
    // The circles turn by their speed once per step of this many seconds.
    static constexpr float CIRCLE_STEP_SEC = 0.05f;

    // Makes one light under the parent: child 0 the unlit look, child 1 the lit look; the
    // light's own vertical position is the ring's radius.
    std::function<engine::GameObject&(engine::GameObject& parent)> searchingLightTemplate;
    engine::Weak<engine::GameObject> searchingLightsParent;
    engine::Weak<engine::GameObject> outerCircle;
    engine::Weak<engine::GameObject> innerCircle;
    int numLights = 15;
    float outerCircleSpeed = 0.0f;  // degrees per step; negative turns the other way
    float innerCircleSpeed = 0.0f;
    float lightDelaySec = 0.1f;  // how long each light stays lit

    // The ring's lights in creation order, made the first time the popup is shown.
    const std::vector<engine::Weak<engine::GameObject>>& lights() const { return lights_; }
    // The lit light's index, or -1 before the chase has lit one.
    int currentLight() const { return currentLight_; }

  protected:
    // Shown: the ring is built once, and the routines start (again) from the top light. Hidden:
    // the engine stops them with the object.
    void OnEnable() override;

  private:
    void BuildRing();
    void SetLit(int index, bool lit);
    engine::Routine ChaseLights();
    engine::Routine TurnCircle(engine::Weak<engine::GameObject> circle, float speed);

    std::vector<engine::Weak<engine::GameObject>> lights_;
    bool ringBuilt_ = false;
    int currentLight_ = -1;
};

}  // namespace kelvan
