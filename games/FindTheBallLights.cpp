// The Find the Ball light bars and wire flash.

#include <cstdio>
#include <string>

#include "app/Constants.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/WeakObject.h"
#include "engine/ui/LightningPath.h"
#include "games/FindTheBallController.h"
#include "games/LightBarTemplate.h"

namespace kelvan {

namespace {

// Pads the index to two digits: "Left" and 3 give "LeftLightBar03". The longest side name with any
// int still fits in the buffer.
std::string BarName(const char* side, int index) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%sLightBar%02d", side, index);
    return buffer;
}

// Walks the whole subtree, an object's own paths before its children's, and appends to the list
// without clearing it. The pointers are raw, so use them before the next wait and do not keep
// them.
void CollectPaths(engine::GameObject& object, std::vector<engine::LightningPath*>& paths) {
    for (engine::LightningPath* path : object.GetComponents<engine::LightningPath>())
        paths.push_back(path);
    for (std::size_t i = 0; i < object.childCount(); ++i)
        CollectPaths(*object.GetChild(i), paths);
}

// Turning repeat on also fires a flash at once; turning it off only clears the flag. The paths are
// collected anew on each call, so FlashWires holds no path pointers across its waits.
void SetRepeat(engine::GameObject& effects, bool repeat) {
    std::vector<engine::LightningPath*> paths;
    CollectPaths(effects, paths);
    for (engine::LightningPath* path : paths) {
        path->repeat = repeat;
        if (repeat) path->Flash();
    }
}

using Colour = FindTheBallController::LIGHT_BAR_STATE;

// The checkerboard: with the phase on, even bars green and odd bars off; reversed when off.
Colour Checker(int index, bool phase) {
    const bool even = index % 2 == 0;
    // Bar 1 with the phase off: even is false and equals the phase, so it is green, while bar 0
    // goes off.
    return even == phase ? Colour::GREEN : Colour::OFF;
}

}  // namespace

// -------------------------------------------------------------------------------- Light bars

void FindTheBallController::SetLightBar(const engine::Weak<engine::GameObject>& bar,
                                        LIGHT_BAR_STATE colour) {
    engine::GameObject* object = bar.get();
    if (!object) return;
    // The colour's number is the child's index, so the template's child order must match the enum.
    const std::size_t shown = static_cast<std::size_t>(colour);
    // Children past the fourth are left as they are, and a bar with fewer children is not read out
    // of range.
    for (std::size_t i = 0; i < object->childCount() && i < LIGHT_BAR_COLOURS; ++i) {
        engine::GameObject* child = object->GetChild(i);
        if (child->activeSelf() != (i == shown)) child->SetActive(i == shown);
    }
}

FindTheBallController::LIGHT_BAR_STATE FindTheBallController::LightBarColour(
    const engine::Weak<engine::GameObject>& bar) {
    const engine::GameObject* object = bar.get();
    if (!object) return LIGHT_BAR_STATE::OFF;
    // If several colour children are active, the lowest index wins.
    for (std::size_t i = 0; i < object->childCount() && i < LIGHT_BAR_COLOURS; ++i)
        if (object->GetChild(i)->activeSelf()) return static_cast<LIGHT_BAR_STATE>(i);
    return LIGHT_BAR_STATE::OFF;
}

// Replaces both columns, so it can be called again with another count. The old bars are destroyed
// and the lists emptied before the template check; on failure the lists stay empty and the
// animation has nothing to colour.
void FindTheBallController::BuildLightBarColumns(int count, float step) {
    for (auto& bar : leftLightBar)
        if (engine::GameObject* object = bar.get()) engine().Destroy(*object);
    for (auto& bar : rightLightBar)
        if (engine::GameObject* object = bar.get()) engine().Destroy(*object);
    leftLightBar.clear();
    rightLightBar.clear();
    const engine::GameObject* pattern = lightBarTemplate.get();
    engine::GameObject* left = leftLightBarsParent.get();
    engine::GameObject* right = rightLightBarsParent.get();
    if (!pattern || !left || !right) {
        engine::Debug::LogWarning("The light bars have no template or no columns to go in.");
        return;
    }
    for (int i = 0; i < count; ++i) {
        // Each pass adds one bar to each column, so the same index in both lists means the same
        // row.
        for (const bool isLeft : {true, false}) {
            engine::GameObject& bar = CopyLightBarTemplate(*pattern, isLeft ? *left : *right,
                                                           BarName(isLeft ? "Left" : "Right", i));
            auto& rect = bar.rectTransform();
            rect.localScale = {1, 1, 1};
            // With a step of -38, bar 0 sits at 0 and bar 2 at -76.
            rect.anchoredPosition = {0, step * static_cast<float>(i)};
            bar.SetActive(true);
            (isLeft ? leftLightBar : rightLightBar).push_back(bar.weak());
        }
    }
}

void FindTheBallController::InstantiateLightBars() {
    engine::Debug::Log("InstantiateLightBars FindTheBall");
    BuildLightBarColumns(NUM_LIGHT_BARS, LIGHT_BAR_STEP);
    // Matches the animation's first pass, so the left column does not jump when the blinking
    // starts.
    for (std::size_t i = 0; i < leftLightBar.size(); ++i)
        SetLightBar(leftLightBar[i], i % 2 == 1 ? LIGHT_BAR_STATE::OFF : LIGHT_BAR_STATE::GREEN);
}

// Loops until the routine is stopped from outside. The list sizes are read again on each pass, so
// rebuilt columns are picked up at the next blink.
engine::Routine FindTheBallController::LightBarAnimation() {
    bool phase = false;
    while (true) {
        // Flipped before use, so the first pass has the phase on and even bars green.
        phase = !phase;
        for (std::size_t i = 0; i < leftLightBar.size(); ++i)
            SetLightBar(leftLightBar[i], Checker(static_cast<int>(i), phase));
        for (std::size_t i = 0; i < rightLightBar.size(); ++i)
            SetLightBar(rightLightBar[i], Checker(static_cast<int>(i), phase));
        co_await engine::Seconds{SEC_LIGHT_BAR_BLINK};
    }
}

// -------------------------------------------------------------------------------- Wire flash

void FindTheBallController::SetWireColor(engine::Color wireColor, engine::Color glowColor) {
    SetWireColor(electricityEffects, wireColor, glowColor);
}

void FindTheBallController::SetWireColor(const engine::Weak<engine::GameObject>& effects,
                                         engine::Color wireColor, engine::Color glowColor) {
    engine::GameObject* group = effects.get();
    if (!group) return;
    group->SetActive(true);
    std::vector<engine::LightningPath*> paths;
    CollectPaths(*group, paths);
    // The colours are set before the routine starts, so the first flash already has them.
    for (engine::LightningPath* path : paths) {
        path->boltColor = wireColor;
        path->glowColor = glowColor;
    }
    // The group's name is part of the routine's name, which keeps flashes of differently named
    // groups apart.
    StartRoutine("FlashWires_" + group->name(), FlashWires(effects));
}

// Takes the weak reference by value because the routine outlives the call that started it; a
// reference parameter could dangle after the first wait.
engine::Routine FindTheBallController::FlashWires(engine::Weak<engine::GameObject> effects) {
    const float phaseSeconds = Constants::FLASH_PERIOD_IN_SECONDS * 0.5f;
    // One flash is an on half and an off half, so three flashes would take six phases. The count
    // is even and starts with on, so the last phase is off.
    const int phases = Constants::TIMES_TO_FLASH * 2;
    bool repeat = true;
    for (int phase = 0; phase < phases; ++phase) {
        // Looked up again in each phase, since the group may be destroyed during a wait.
        if (engine::GameObject* group = effects.get()) SetRepeat(*group, repeat);
        co_await engine::Seconds{phaseSeconds};
        repeat = !repeat;
    }
    // Hides the group that SetWireColor made active.
    engine::SetActive(effects, false);
}

}  // namespace kelvan
