#include "ui/WidescreenLayout.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace kelvan {

namespace {

struct MeasuredAspectRatio {
    std::optional<float> value;
};

}  // namespace

void WidescreenLayout::SetAspectRatio(engine::Engine& engine, float aspectRatio) {
    if (!std::isfinite(aspectRatio) || aspectRatio <= 0.0f) {
        engine::Debug::LogWarning("Ignored an unusable screen aspect ratio: " +
                                  std::to_string(aspectRatio));
        return;
    }
    engine.ClassWide<MeasuredAspectRatio>().value = aspectRatio;
}

float WidescreenLayout::AspectRatio(engine::Engine& engine) {
    const auto& measured = engine.ClassWide<MeasuredAspectRatio>().value;
    return measured ? *measured : engine.screen().aspectRatio();
}

}  // namespace kelvan
