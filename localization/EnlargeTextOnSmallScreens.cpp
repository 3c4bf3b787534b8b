#include "localization/EnlargeTextOnSmallScreens.h"

#include <cmath>

#include "engine/Engine.h"

namespace kelvan {

namespace {

// The size the app assumes for a screen it cannot measure (a tablet's).
constexpr float kUnmeasuredScreenSize = 9.7f;

struct ScreenSizeSource {
    std::function<float()> screenSize;
};

float MeasuredDiagonal(const engine::Screen& screen) {
    if (screen.dpi <= 0.0f) return kUnmeasuredScreenSize;
    const double w = screen.width, h = screen.height;
    return static_cast<float>(std::sqrt(w * w + h * h) / screen.dpi);
}

}  // namespace

void EnlargeTextOnSmallScreens::SetScreenSizeSource(engine::Engine& engine,
                                                    std::function<float()> screenSize) {
    engine.ClassWide<ScreenSizeSource>().screenSize = std::move(screenSize);
}

void EnlargeTextOnSmallScreens::Awake() {
    label_ = GetComponent<RichTextLabel>();
}

void EnlargeTextOnSmallScreens::Update(float /*deltaTime*/) {
    if (hasBeenUpdated) return;
    hasBeenUpdated = true;
    if (!label_) return;
    const auto& source = engine().ClassWide<ScreenSizeSource>().screenSize;
    const float screenSize = source ? source() : MeasuredDiagonal(engine().screen());
    if (screenSize < SMALL_SCREEN_SIZE) {
        label_->fontSize *= TEXT_RESIZE_RATIO;
        label_->enableAutoSizing = false;
    }
}

}  // namespace kelvan
