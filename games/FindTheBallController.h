#pragma once

// FindTheBallController, the Find the Ball scene, and the base of the Hot and Cold scene. Index:
//  - entering, the per-frame step, the buttons and the clock (FindTheBallController.cpp)
//  - found, not found, the result wait, play again and the voice lines (FindTheBallResults.cpp)
//  - the light bars and the wire flash (FindTheBallLights.cpp)

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/Constants.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Weak.h"
#include "protocol/BLECodes.h"
#include "toylink/LinkSubscription.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace kelvan {

class FindTheBallLogic;
class GenericBallLogic;

// Runs the Find the Ball screens: instructions, the ball check, the 2-minute clock, the light
// bars, the wire flash, the results with music and voice lines, play again and the way back.
class FindTheBallController : public engine::Component {
  public:
    using SequenceType = BLECodes::SequenceType;

    // The light-bar template's four children, in this order.
    enum class LIGHT_BAR_STATE : int { OFF = 0, RED = 1, GREEN = 2, BLUE = 3 };

    static constexpr float MAX_SEC_TO_PLAY = 120.0f;
    static constexpr float SEC_REMAINING_FOR_COUNTDOWN = 5.0f;
    // The ball check shows its reminder after this long without the ball seen.
    static constexpr float SEC_TO_REMIND_SHOW_BALL = 15.0f;
    static constexpr float SEC_WAIT_AFTER_RESULT = 5.0f;
    static constexpr float SEC_BEFORE_HELLO = 1.0f;
    static constexpr float SEC_BEFORE_LEAVING = 0.25f;
    static constexpr float SEC_LIGHT_BAR_BLINK = 1.0f;
    static constexpr float SEC_MUSIC_FADE_IN = 0.25f;
    static constexpr float LIGHT_BAR_STEP = -38.0f;
    static constexpr int LIGHT_BAR_COLOURS = 4;
    // e_HLS_PlayWithMe_02b, played when the ball check begins.
    static constexpr std::int16_t PLAY_WITH_ME_SEQUENCE = 154;
    static constexpr int FAKE_COLLISION_GESTURE = 0x40;
    // The name the light-bar routine runs under; a subclass restarts it by this name.
    static constexpr const char* LIGHT_BAR_ROUTINE = "LightBarAnimation";

    // The clock's three labels for a number of seconds left: "1", "05", "50" for 65.5.
    struct ClockLabels {
        std::string minutes;
        std::string seconds;
        std::string hundredths;
    };
    static ClockLabels ClockText(float secondsLeft);

    // ---- Scene objects given with the scene
    engine::Weak<FindTheBallLogic> balllogic;
    engine::Weak<engine::GameObject> instructionsPopup;
    engine::Weak<engine::GameObject> timer;
    engine::Weak<engine::Text> minutesToPlayGO;
    engine::Weak<engine::Text> secondsToPlayGO;
    engine::Weak<engine::Text> fractionToPlayGO;
    std::vector<engine::Weak<engine::GameObject>> centerImages;
    engine::Weak<engine::GameObject> lightBarTemplate;
    engine::Weak<engine::GameObject> leftLightBarsParent;
    engine::Weak<engine::GameObject> rightLightBarsParent;
    engine::Weak<engine::GameObject> electricityEffects;
    // The buttons the phases show and hide; any of them may be missing.
    engine::Weak<engine::GameObject> startButton;
    engine::Weak<engine::GameObject> playAgainButton;

    // ---- State, readable for the scene's other pieces and tests
    std::map<std::string, int, std::less<>> centerImagesDictionary;
    float secondsToPlay = 0.0f;
    bool isSearchingForBall = false;
    int NUM_LIGHT_BARS = 0;
    std::vector<engine::Weak<engine::GameObject>> leftLightBar;
    std::vector<engine::Weak<engine::GameObject>> rightLightBar;
    bool isPlayingSearchLoopSfx = false;
    bool hasStartedCountdown = false;
    bool isAdvancingStateOnSequenceEnded = false;
    bool SqueakRx = false;
    bool checkIROnFlag = false;
    float checkIROnTime = 0.0f;

    // ---- Buttons
    void OnCloseInstructionsButtonClicked();
    virtual void OnStartButtonPressed();
    void OnPlayAgainButtonClicked();
    void OnBackButtonClicked();
    void OnFake_IR_LEFT();
    void OnFake_IR_CENTER();
    void OnFake_IR_RIGHT();
    void OnFake_IR_NONE();
    void OnFake_Collision();

    // Hides every centre image and shows the named one.
    void DisplayCenterImage(std::string_view image);
    bool IsCenterImageShown(std::string_view image) const;
    // The name of the visible centre image; empty when none is.
    std::string ShownCenterImage() const;
    // The light bar's shown colour; OFF for a bar that is gone.
    static LIGHT_BAR_STATE LightBarColour(const engine::Weak<engine::GameObject>& bar);

  protected:
    // The overridable steps, in this order.
    void Awake() override;
    virtual void CreateCenterImageDictionary();
    void Update(float deltaTime) override;
    virtual void InstantiateLightBars();
    virtual void BallFound();
    virtual void BallNotFound();
    virtual void PlayAgain();
    virtual engine::Routine LightBarAnimation();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The shared part of the per-frame step: squeak, ball check, stop while idle, found, clock.
    void Generic_Update(float deltaTime);
    void UpdateClockLabels();
    // Shows the bar's colour child and hides the other three.
    static void SetLightBar(const engine::Weak<engine::GameObject>& bar, LIGHT_BAR_STATE colour);
    // Builds count bars per column from the template, named and placed as the scene wants.
    void BuildLightBarColumns(int count, float step);
    // Colours every lightning path under the group and flashes it for 2.5 s.
    void SetWireColor(const engine::Weak<engine::GameObject>& effects, engine::Color wireColor,
                      engine::Color glowColor);
    void SetWireColor(engine::Color wireColor, engine::Color glowColor);
    // The result screens' shared part: stop, music, a sequence from the list, the wait, the image.
    void ShowResult(bool found);
    void StartResultWait();
    void StartHelloVoiceLine();
    void StartSadVoiceLine();
    // Holds the toy still and in app mode.
    void StopToy();
    // The toy was there and is gone: the game stands still until the scene leaves.
    bool ToyLost();
    void LeaveScene();

    GenericBallLogic* SharedLogic() const;
    BLEManager* Link() const;

    // The stop command and the squeak query repeat at most this often (the drive scene's
    // sampling rate), so a slow link never backs up; the first of each goes out at once.
    float secondsBetweenRepeatedCommands = Constants::MSEC_BETWEEN_BLE_UPDATES / 1000.0f;
    float stopCommandTimer_ = 0.0f;
    float squeakQueryTimer_ = 0.0f;
    bool stopCommandDue_ = true;
    bool toyWasConnected_ = false;
    bool squeakQueryDue_ = true;

  private:
    engine::Routine WaitForSequenceEnded(float seconds);
    engine::Routine HelloVoiceLine();
    engine::Routine SadVoiceLine();
    engine::Routine FlashWires(engine::Weak<engine::GameObject> effects);
    void SendRepeatedStop(float deltaTime);
    void AskSqueakLevel(float deltaTime);

    mutable engine::Weak<BLEManager> link_;
    LinkSubscription<std::uint8_t> ballButtonPressed_{&BLEManager::OnBallButtonPressed};
    LinkSubscription<SequenceType, std::uint16_t> sequenceEnded_{&BLEManager::OnSequenceEnded};
};

}  // namespace kelvan
