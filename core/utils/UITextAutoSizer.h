#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Engine;
class Text;
}  // namespace engine

namespace Corvax::Utils::UI {

// Grows or shrinks a plain text label's rectangle to the height its text needs at its width.
class UITextAutoSizer : public engine::Component {
  public:
    // The height a label's text takes at a width, in layout units; a renderer that lays text
    // out can install an exact one per engine, else an estimate that errs on the tall side.
    using HeightMeasure = std::function<float(const engine::Text& text, float width)>;
    static void SetHeightMeasure(engine::Engine& engine, HeightMeasure measure);
    static float EstimatedHeight(const engine::Text& text, float width);

    void UpdateLayout();

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    engine::Vector2 lastSize_{-1, -1};
};

}  // namespace Corvax::Utils::UI
