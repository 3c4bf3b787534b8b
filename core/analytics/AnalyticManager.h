#pragma once

#include <functional>
#include <string>

#include "core/analytics/IAnalyticsService.h"
#include "core/utils/SingletonComponent.h"

namespace Corvax::Core::Analytics {

// Seconds spent in the drive scene, the Under the Hood scene and turbo since the last reset.
struct PlayTimes {
    float controlMode = 0.0f;
    float hangoutMode = 0.0f;
    float turbo = 0.0f;
};

// The app's analytics: a session that follows the app's pause and resume, and one operation
// per event the app reports.
class AnalyticManager : public Corvax::Utils::SingletonComponent<AnalyticManager> {
  public:
    // Nothing: asking for the instance is what makes the manager exist from the start.
    void Init() {}
    // The registered analytics service, looked up on every call; nullptr when none is.
    IAnalyticsService* GetService() const;

    void StartSession();
    void CloseSession();
    // Closes the session on pause and opens a new one on resume, once the first has opened.
    void OnSuspend(bool aSuspend);

    // The state keeper's timers, read when a session closes and reset when one opens; times
    // read as 0 until they are given.
    void SetPlayTimes(std::function<PlayTimes()> read, std::function<void()> reset);

    void TimeInControlMode(float time);
    void TimeInHangoutMode(float time);
    void TurboTime(float time);
    void BuddyConnected();
    void BuddyFell();
    void ExpressionPlayed(const std::string& expression);
    void UISelected(const std::string& screen);
    void PassedAgeGateToProductPage();
    void GuessResults(int correct, int failed, int maxCorrectInARow);
    void HotAndColdResults(int hotPressed, int coldPressed, bool ballFound);
    void FindTheBallResults(bool ballFound);

    bool IsSessionIntegrated() const { return m_SessionIntegrated; }
    bool IsSessionOpen() const { return m_SessionOpen; }

  protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;

  private:
    void Send(const std::string& eventName, const Attributes& attributes);

    bool m_SessionIntegrated = false;
    bool m_SessionOpen = false;
    std::function<PlayTimes()> readPlayTimes_;
    std::function<void()> resetPlayTimes_;
};

}  // namespace Corvax::Core::Analytics
