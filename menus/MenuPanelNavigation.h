#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Weak.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
}  // namespace engine

namespace kelvan {

class ScrollSnap;

// The ways round a menu's panel row besides a swipe: a dot per panel with the shown one lit,
// arrow buttons to the previous and next panel (locked at the row's ends), and the arrow
// keys, which answer while the menu shows and takes input.
class MenuPanelNavigation : public engine::Component {
  public:
    void Set(ScrollSnap* snap, engine::CanvasGroup* menu, engine::GameObject* dots,
             engine::Button* previous, engine::Button* next);

    void OnPreviousButtonClicked();
    void OnNextButtonClicked();

  protected:
    void Update(float deltaTime) override;

  private:
    bool MenuTakesInput() const;
    void ShowPage();

    engine::Weak<ScrollSnap> snap_;
    engine::Weak<engine::CanvasGroup> menu_;
    engine::Weak<engine::GameObject> dots_;
    engine::Weak<engine::Button> previous_;
    engine::Weak<engine::Button> next_;
    std::vector<engine::Weak<engine::Image>> dotImages_;
};

}  // namespace kelvan
