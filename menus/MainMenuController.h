#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Weak.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace kelvan {

class AnimateMenuController;
class ScrollSnap;

// Runs the main menu: the row of mode panels, the connection icon, the version, the tutorial
// button, the two popups of panels that cannot be used now and the hidden test-menu entry.
class MainMenuController : public engine::Component {
  public:
    // The panels' pictures, by which a pressed panel is told apart; an off panel shows its
    // picture with "_Off" appended.
    static constexpr std::string_view BUDDY_CONTROL_SPRITE = "MainMenu_BuddyControlBTN";
    static constexpr std::string_view SETTINGS_SPRITE = "MainMenu_SettingsBTN";
    static constexpr std::string_view LEARN_ABOUT_TOY_SPRITE = "MainMenu_LearnAboutToyBTN";
    static constexpr std::string_view UNDER_THE_HOOD_SPRITE = "MainMenu_UnderTheHoodBTN";
    static constexpr std::string_view PLAY_SPRITE = "MainMenu_PlayBTN";
    static constexpr std::string_view OFF_SUFFIX = "_Off";

    static constexpr float MAX_SEC_BETWEEN_HIDDEN_BUTTON_CLICKS = 1.0f;
    static constexpr int NUM_CLICKS_TO_OPEN_HIDDEN_MENU = 3;
    int numTimesHiddenButtonClicked = 0;
    float lastTimeHiddenButtonClicked = 0.0f;

    // ---- Scene references
    void SetConnectionIcons(engine::GameObject* bleConnected, engine::GameObject* bleNotConnected);
    void SetPopups(engine::GameObject* functionUnavailablePopup,
                   engine::GameObject* notConnectedPopup);
    void SetAnimateMenuController(AnimateMenuController* animateMenuController);
    void SetVersion(engine::Text* version);
    // The scene's scroll-snap menu, found when the controller is created.
    ScrollSnap* scrollSnap() const { return scrollSnap_.get(); }

    // ---- Handlers
    // Every panel button: what it does depends on the picture the pressed button shows.
    void OnButtonClicked(const engine::GameObject& pressed);
    // The close buttons of both popups: hides the popup the pressed button belongs to.
    void ClosePopup(const engine::GameObject& pressed);
    void OnHiddenButtonClicked();
    void OnTutorialButtonClicked();
    // The not-connected icon: a tap searches for the toy again.
    void OnConnectionIconClicked();
    // The scroll-snap menu moved to another panel.
    void PanelChanged();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

  private:
    struct Mode;
    static const Mode* FindMode(std::string_view sprite);
    engine::Routine StartMenu();
    engine::Routine PollDockStatus();
    void EnterMode(const Mode& mode);
    void LearnAboutToy();
    void ExplainUnavailablePanel();

    engine::Weak<engine::GameObject> bleConnected_;
    engine::Weak<engine::GameObject> bleNotConnected_;
    engine::Weak<engine::GameObject> functionUnavailablePopup_;
    engine::Weak<engine::GameObject> notConnectedPopup_;
    engine::Weak<AnimateMenuController> animateMenuController_;
    engine::Weak<engine::Text> version_;
    engine::Weak<ScrollSnap> scrollSnap_;
    engine::SubscriptionId panelChanged_ = 0;
};

}  // namespace kelvan
