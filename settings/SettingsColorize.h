#pragma once

#include "engine/Component.h"
#include "engine/PointerHandlers.h"
#include "engine/Weak.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace kelvan {

// Tints its image the pressed blue while touched and white again when released.
class SettingsColorizeImage : public engine::Component,
                              public engine::PointerDownHandler,
                              public engine::PointerUpHandler {
  public:
    engine::Weak<engine::Image> image;
    void OnPointerDown(const engine::PointerEventData& event) override;
    void OnPointerUp(const engine::PointerEventData& event) override;
};

// Tints its label the pressed blue when touched; the scene reloads or moves on afterwards.
class SettingsColorizeText : public engine::Component, public engine::PointerDownHandler {
  public:
    engine::Weak<engine::Text> text;
    void OnPointerDown(const engine::PointerEventData& event) override;
};

}  // namespace kelvan
