#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/PointerHandlers.h"
#include "engine/Weak.h"

namespace kelvan {

// A short text in the current language that shows beside the mouse when it rests on its
// object, for buttons that carry only a picture; it goes when the mouse leaves or presses.
class Tooltip : public engine::Component, public engine::HoverHandler {
  public:
    // Drawn above every scene's canvases and popups.
    static constexpr int kSortingOrder = 1000;
    static constexpr float kDelaySeconds = 0.5f;

    std::string key;  // the string-table key of the text

    bool isShowing() const { return static_cast<bool>(tip_); }
    // The tip's object while it shows (its root canvas), or nullptr.
    engine::GameObject* tip() const { return tip_.get(); }

    void OnPointerEnter(const engine::PointerEventData& event) override;
    void OnPointerExit(const engine::PointerEventData& event) override;

  protected:
    void Update(float deltaTime) override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Show();
    void Hide();

    bool waiting_ = false;  // the mouse rests on the object and the tip has not shown yet
    float waited_ = 0.0f;
    engine::Weak<engine::GameObject> tip_;
};

}  // namespace kelvan
