#pragma once

#include <random>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A flashing electric bolt along a path: while active it shows short flashes of a jagged
// line (a thin core in boltColor inside a wide glow in glowColor), again and again while
// repeat is on, or once. SetEnabled or showing its object starts it with a flash.
class LightningPath : public Graphic {
  public:
    // The path never takes the pointer.
    LightningPath() { raycastTarget = false; }

    // The path, in local canvas units around the object's pivot.
    std::vector<Vector2> points;
    Color boltColor = Color::White();
    Color glowColor{0.5f, 0.8f, 1.0f, 0.45f};
    // On: flash again after each pause while active. Off: end after the current flash; on
    // again resumes flashing.
    bool repeat = true;
    float flashSeconds = 0.2f;  // how long one flash is visible
    float pauseSeconds = 0.1f;  // dark time between two flashes
    // Seconds between two new random shapes of the bolt while a flash is visible.
    float minRegenerateSeconds = 0.05f;
    float maxRegenerateSeconds = 0.1f;
    float jitter = 10.0f;         // canvas units a bend may stray from the path
    float segmentLength = 16.0f;  // canvas units between two bends
    float glowWidth = 14.0f;      // canvas units, the widest glow line
    float boltWidth = 2.0f;       // canvas units, the core line

    // Starts a new flash now, whatever the repeat switch says.
    void Flash();
    // A bolt is showing in this frame.
    bool IsFlashing() const { return phase_ == Phase::Flash; }
    // Flashes begun since the component was last enabled.
    int flashCount() const { return flashCount_; }
    // New shapes made since the component was last enabled.
    int shapeCount() const { return shapeCount_; }
    // The current jagged line (local canvas units); empty when nothing is showing.
    const std::vector<Vector2>& bolt() const { return bolt_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update(float deltaTime) override;

  private:
    enum class Phase { Idle, Flash, Pause };

    void Regenerate();
    float Uniform(float min, float max);

    // Its own generator, so that the looks of a bolt never shift the engine's random draws.
    std::minstd_rand random_{0x6c696768u};
    Phase phase_ = Phase::Idle;
    float elapsed_ = 0.0f;  // seconds into the current flash or pause
    float untilRegenerate_ = 0.0f;
    int flashCount_ = 0;
    int shapeCount_ = 0;
    std::vector<Vector2> bolt_;
};

}  // namespace engine
