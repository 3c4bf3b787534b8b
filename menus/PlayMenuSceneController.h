#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Weak.h"

namespace kelvan {

class AnimateMenuController;
class ScrollSnap;

// Runs the games menu: the row of game panels, leading into the chosen game or back to the
// main menu.
class PlayMenuSceneController : public engine::Component {
  public:
    // The game numbers the game buttons pass, which are also their panels' indices.
    static constexpr int HOT_AND_COLD = 0;
    static constexpr int IMPRESSIONS = 1;
    static constexpr int FIND_THE_BALL = 2;
    static constexpr int GAME_COUNT = 3;

    // ---- Scene references
    void SetAnimateMenuController(AnimateMenuController* animateMenuController);
    // The scene's scroll-snap menu, found when the controller is created.
    ScrollSnap* scrollSnap() const { return scrollSnap_.get(); }

    // ---- Handlers
    // A game button; a number outside the games is logged and ignored.
    void OnButtonClicked(int game);
    // The back button and the system back key.
    void OnBackButtonClicked();
    // The scroll-snap menu moved to another panel.
    void PanelChanged();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update(float deltaTime) override;

  private:
    engine::Routine StartMenu();
    void Leave(std::string_view scene, float delay);

    engine::Weak<AnimateMenuController> animateMenuController_;
    engine::Weak<ScrollSnap> scrollSnap_;
    engine::SubscriptionId panelChanged_ = 0;
};

}  // namespace kelvan
