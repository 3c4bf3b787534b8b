#include "engine/ui/LightningPath.h"

#include <algorithm>
#include <cmath>

namespace engine {

float LightningPath::Uniform(float min, float max) {
    if (!(max > min)) return min;
    return std::uniform_real_distribution<float>(min, max)(random_);
}

void LightningPath::Flash() {
    phase_ = Phase::Flash;
    elapsed_ = 0.0f;
    ++flashCount_;
    Regenerate();
}

void LightningPath::OnEnable() {
    flashCount_ = shapeCount_ = 0;
    Flash();
}

void LightningPath::OnDisable() {
    phase_ = Phase::Idle;
    bolt_.clear();
}

void LightningPath::Update(float deltaTime) {
    switch (phase_) {
        case Phase::Flash:
            elapsed_ += deltaTime;
            if (elapsed_ >= flashSeconds) {
                phase_ = Phase::Pause;
                elapsed_ = 0.0f;
                bolt_.clear();
                return;
            }
            untilRegenerate_ -= deltaTime;
            // Points given after the path was shown take effect without waiting for a shape.
            if (untilRegenerate_ <= 0.0f || (bolt_.empty() && points.size() >= 2)) Regenerate();
            return;
        case Phase::Pause:
            elapsed_ += deltaTime;
            if (elapsed_ < pauseSeconds) return;
            if (repeat) {
                Flash();
            } else {
                phase_ = Phase::Idle;
            }
            return;
        case Phase::Idle:
            if (repeat) Flash();
            return;
    }
}

void LightningPath::Regenerate() {
    ++shapeCount_;
    untilRegenerate_ = Uniform(minRegenerateSeconds, maxRegenerateSeconds);
    bolt_.clear();
    if (points.size() < 2) return;
    const float step = std::max(1.0f, segmentLength);
    bolt_.push_back(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Vector2 from = points[i - 1];
        const Vector2 to = points[i];
        const Vector2 span = to - from;
        const float length = span.Length();
        // Bends stray across the span, never along it, so the bolt keeps to its path.
        const Vector2 across = length > 0 ? Vector2{-span.y / length, span.x / length} : Vector2{};
        const int pieces = std::clamp(static_cast<int>(std::ceil(length / step)), 1, 256);
        for (int k = 1; k < pieces; ++k) {
            const float t = static_cast<float>(k) / pieces;
            bolt_.push_back(from + span * t + across * Uniform(-jitter, jitter));
        }
        bolt_.push_back(to);
    }
}

}  // namespace engine
