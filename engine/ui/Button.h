#pragma once

#include "engine/Event.h"
#include "engine/PointerHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A push button: raises onClick when pressed and released on it while interactable.
class Button : public Selectable,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler {
  public:
    Event<> onClick;

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnPointerClick(const PointerEventData& event) override;
};

}  // namespace engine
