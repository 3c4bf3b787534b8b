/*
 * Animates a search graphic with three endless routines: one moves the lit light round a ring, two
 * turn the outer and inner circles. OnEnable builds the ring at the first showing, puts its lights
 * out and then starts the routines. The ring must exist before ChaseLights starts, because that
 * routine reads the number of lights once and ends at once when there are none.
 */
#include "pairing/SearchingPopupController.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace kelvan {

void SearchingPopupController::OnEnable() {
    if (!ringBuilt_) BuildRing();
    // A popup shown again starts its chase afresh, so no light stays lit from the last time.
    for (int i = 0; i < static_cast<int>(lights_.size()); ++i)
        SetLit(i, false);
    currentLight_ = -1;
    StartRoutine("ChaseLights", ChaseLights());
    StartRoutine("TurnOuterCircle", TurnCircle(outerCircle, outerCircleSpeed));
    StartRoutine("TurnInnerCircle", TurnCircle(innerCircle, innerCircleSpeed));
}

void SearchingPopupController::BuildRing() {
    // Set before the checks, so a popup with missing settings logs its warning once and does not
    // try again at each showing.
    ringBuilt_ = true;
    engine::GameObject* parent = searchingLightsParent.get();
    if (!parent || !searchingLightTemplate || numLights <= 0) {
        engine::Debug::LogWarning(
            "SearchingPopupController: set searchingLightsParent, searchingLightTemplate and a "
            "positive numLights to get a ring of lights");
        return;
    }
    const float step = 360.0f / static_cast<float>(numLights);
    for (int i = 0; i < numLights; ++i) {
        engine::GameObject& light = searchingLightTemplate(*parent);
        char name[16];
        std::snprintf(name, sizeof name, "Light%02d", i);
        light.SetName(name);
        auto& rect = light.rectTransform();
        // Taken from the new light before its position is overwritten below.
        const float radius = rect.anchoredPosition.y;
        // Angles run clockwise from the top: with 15 lights the step is 24 degrees, so light 0
        // sits at 90 degrees, light 1 at 66 and light 2 at 42.
        const float degrees = 90.0f - step * static_cast<float>(i);
        const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
        rect.localScale = {1, 1, 1};
        rect.localEulerAngles = {1, 1, -step * static_cast<float>(i)};
        rect.anchoredPosition = {radius * std::cos(radians), radius * std::sin(radians)};
        lights_.push_back(light.weak());
    }
}

void SearchingPopupController::SetLit(int index, bool lit) {
    if (index < 0 || index >= static_cast<int>(lights_.size())) return;
    engine::GameObject* light = lights_[static_cast<std::size_t>(index)].get();
    if (!light || light->childCount() < 2) return;
    light->GetChild(0)->SetActive(!lit);
    light->GetChild(1)->SetActive(lit);
}

engine::Routine SearchingPopupController::ChaseLights() {
    const int count = static_cast<int>(lights_.size());
    if (count == 0) co_return;
    // Starting from the last light makes the first pass light index 0, the top one.
    int current = count - 1;
    for (;;) {
        SetLit(current, false);
        current = (current + 1) % count;
        SetLit(current, true);
        currentLight_ = current;
        co_await engine::Seconds{lightDelaySec};
    }
}

engine::Routine SearchingPopupController::TurnCircle(engine::Weak<engine::GameObject> circle,
                                                     float speed) {
    if (!circle) co_return;
    float rotation = circle->rectTransform().localEulerAngles.z;
    for (;;) {
        co_await engine::Seconds{CIRCLE_STEP_SEC};
        // Looked up again after each wait, since the circle may be gone by then, which ends the
        // routine.
        engine::GameObject* object = circle.get();
        if (!object) co_return;
        // Kept within one turn so that a long search does not lose float precision.
        rotation = std::fmod(rotation + speed, 360.0f);
        // fmod keeps the sign: 350 + 20 gives 10, and -350 - 20 gives -10.
        object->rectTransform().localEulerAngles.z = rotation;
    }
}

}  // namespace kelvan
