#pragma once

#include "engine/Component.h"
#include "engine/PointerHandlers.h"
#include "engine/Weak.h"

namespace kelvan {

class SettingsSceneController;

// A row of the language menu: finds the scene's controller when it starts and, when clicked,
// passes its own name (the language's label) to it.
class SettingsLanguageMenuItemButtonController : public engine::Component,
                                                 public engine::PointerClickHandler {
  public:
    void OnPointerClick(const engine::PointerEventData& event) override;

  protected:
    void Start() override;

  private:
    engine::Weak<SettingsSceneController> controller_;
};

}  // namespace kelvan
