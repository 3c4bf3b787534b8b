#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "audio/AudioIds.h"
#include "core/DateTime.h"
#include "engine/SceneSingleton.h"

namespace kelvan {

// The app-wide state keeper: persisted settings, per-run flags that scenes hand to each other,
// the counters that pace voice responses, the measured screen, and scene moves through the
// loading scene.
class GameManager : public engine::SceneSingleton<GameManager> {
  public:
    using DateTime = Corvax::Core::DateTime;

    // The moment "now", for the dates the app stores; tests set their own.
    std::function<DateTime()> clock = &Corvax::Core::LocalNow;

    // ---- Scene routing
    // Remembers where the app is and where it goes, waits, then loads the loading scene.
    engine::Routine LoadSceneAfterDelay(std::string scene, float delay);
    const std::string& GetNextSceneToLoad() const { return nextSceneToLoad; }
    const std::string& GetPreviousScene() const { return previousScene; }

    // ---- Language
    // The app's languages by their codes.
    static constexpr std::array<std::string_view, 6> LANGUAGES = {
        "english", "french", "german", "italian", "portuguese", "spanish"};
    std::string GetAppLanguage();
    void SetAppLanguage(const std::string& language);
    static bool IsLanguageValid(std::string_view lang);
    std::string GetWebsiteLanguageCode();

    // ---- Screen
    float GetScreenSize() const { return screenSize; }
    float GetAspectRatio() const { return aspectRatio; }

    // ---- Persisted values
    int GetGuessingGameHighScore();
    void SetGuessingGameHighScore(int score);
    bool GetHasPlayedBuddyControl();
    void SetHasPlayedBuddyControl(bool value);
    bool GetHasPlayedUnderTheHood();
    void SetHasPlayedUnderTheHood(bool value);
    int GetTimesLaughPlayed();
    int GetTimesCelebratePlayed();
    int GetTimesDrivenForward();
    void IncrementTimesLaughPlayed();
    void IncrementTimesCelebratePlayed();
    void IncrementTimesDrivenForward();
    int GetCollisionPopupCount();
    void SetCollisionPopupCount(int count);
    DateTime GetLastSqueakDateTime() const { return lastSqueakDateTime; }
    void SetLastSqueakDateTime(DateTime value);
    DateTime GetFirstDateTimePlayed() const { return firstDateTimePlayed; }

    // ---- Per-run values
    // The next hello clip of the rotation.
    AUDIO MainMenuBXHelloVO();
    int LastSelectedMainMenuPanel = 0;
    int LastSelectedPlayMenuPanel = 0;
    bool GetIsPairingHelpClicked() const { return isPairingHelpClicked; }
    void SetIsPairingHelpClicked(bool value) { isPairingHelpClicked = value; }
    bool GetWasInMainMenuBefore() const { return wasInMainMenuBefore; }
    void SetWasInMainMenuBefore(bool value) { wasInMainMenuBefore = value; }
    bool firstUseOnDevice = false;
    bool doOpenPrivacyPolicyWebsite = false;

    // ---- Time accounting, read and reset by the analytics session
    float GetTimeSpentInBuddyControlScene() const { return timeSpentInBuddyControlScene; }
    float GetTimeSpentInTurboMode() const { return timeSpentInTurboMode; }
    float GetTimeSpentInHangOutScene() const { return timeSpentInHangOutScene; }
    void setTimeSpentInBuddyControlScene(float value) { timeSpentInBuddyControlScene = value; }
    void setTimeSpentInTurboMode(float value) { timeSpentInTurboMode = value; }
    void setTimeSpentInHangOutScene(float value) { timeSpentInHangOutScene = value; }
    void setEnteringTurboMode(bool value) { enteringTurboMode = value; }
    bool enteringBuddyControlScene = false;
    bool enteringHangOutScene = false;
    bool enteringTurboMode = false;

    static constexpr std::array<AUDIO, 4> hellos{
        AUDIO::Ch3_Final_DxVox_BX_He_hello_01, AUDIO::Ch3_Final_DxVox_BX_Hello,
        AUDIO::Ch3_Final_DxVox_BX_He_hello_02, AUDIO::Ch3_Final_DxVox_BX_Hello};

  protected:
    void Awake() override;
    void Start() override;
    void Update(float deltaTime) override;

  private:
    void FirstTimeUseInit();
    void RestoreFirstTimePlayed();
    void RestoreLastSqueakTime();
    void ChooseLanguage();
    void MakeLanguageCurrent(const std::string& language);
    void MeasureScreen();
    void ApplySoundSwitches();
    bool GetBool(std::string_view key, bool fallback = false);
    void SetBool(std::string_view key, bool value);
    void IncrementCounter(std::string_view key, int wrap);

    int mainMenuBXHelloVO = 0;
    DateTime lastSqueakDateTime = Corvax::Core::MinDateTime();
    DateTime firstDateTimePlayed = Corvax::Core::MinDateTime();
    float screenSize = 9.7f;
    float aspectRatio = 1.33f;
    std::string previousScene;
    std::string nextSceneToLoad;
    bool isPairingHelpClicked = false;
    bool wasInMainMenuBefore = false;
    float timeSpentInBuddyControlScene = 0;
    float timeSpentInHangOutScene = 0;
    float timeSpentInTurboMode = 0;
};

}  // namespace kelvan
