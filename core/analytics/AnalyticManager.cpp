#include "core/analytics/AnalyticManager.h"

#include <utility>

#include "core/ServiceRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ValueText.h"

namespace Corvax::Core::Analytics {

IAnalyticsService* AnalyticManager::GetService() const {
    return ServiceRegistry::instance().GetService<IAnalyticsService>();
}

void AnalyticManager::Start() {
    StartSession();
}

void AnalyticManager::OnApplicationPause(bool paused) {
    OnSuspend(paused);
}

void AnalyticManager::StartSession() {
    engine().DontDestroyOnLoad(gameObject());
    if (IAnalyticsService* service = GetService()) {
        service->Integrate();
        service->OpenSession();
    }
    m_SessionIntegrated = true;
    m_SessionOpen = true;
    engine::Debug::Log("AnalyticsManager.StartSession()");
    if (resetPlayTimes_) resetPlayTimes_();
}

void AnalyticManager::CloseSession() {
    const PlayTimes times = readPlayTimes_ ? readPlayTimes_() : PlayTimes{};
    TimeInControlMode(times.controlMode);
    TimeInHangoutMode(times.hangoutMode);
    TurboTime(times.turbo);
    engine::Debug::Log("AnalyticsManager.StopSession()");
    if (m_SessionIntegrated && m_SessionOpen) {
        if (IAnalyticsService* service = GetService()) service->CloseSession();
    }
    m_SessionOpen = false;
}

void AnalyticManager::OnSuspend(bool aSuspend) {
    engine::Debug::Log("AnalyticsManager.OnSuspend(" + engine::BoolText(aSuspend) + ")");
    if (!m_SessionIntegrated) return;
    if (aSuspend && m_SessionOpen) CloseSession();
    if (!aSuspend && !m_SessionOpen) StartSession();
}

void AnalyticManager::SetPlayTimes(std::function<PlayTimes()> read, std::function<void()> reset) {
    readPlayTimes_ = std::move(read);
    resetPlayTimes_ = std::move(reset);
}

void AnalyticManager::Send(const std::string& eventName, const Attributes& attributes) {
    IAnalyticsService* service = GetService();
    if (!service) {
        engine::Debug::LogWarning("Analytics: no analytics service is registered, so \"" +
                                  eventName +
                                  "\" is not sent; initialize CorvaxApplication first.");
        return;
    }
    service->SendEvent(eventName, attributes);
}

void AnalyticManager::TimeInControlMode(float time) {
    Send("Time_In_Control_Mode", {{"Time", engine::NumberText(time)}});
}

void AnalyticManager::TimeInHangoutMode(float time) {
    Send("Time_In_HangOut_Mode", {{"Time", engine::NumberText(time)}});
}

void AnalyticManager::TurboTime(float time) {
    Send("Turbo_Time", {{"Time", engine::NumberText(time)}});
}

void AnalyticManager::BuddyConnected() {
    Send("Buddy_Connected", {});
}

void AnalyticManager::BuddyFell() {
    Send("Buddy_Fell", {});
}

void AnalyticManager::ExpressionPlayed(const std::string& expression) {
    Send("Expression_Played", {{"Expression", expression}});
}

void AnalyticManager::UISelected(const std::string& screen) {
    Send("UI_Screen_Selected", {{"UI_Screen", screen}});
}

void AnalyticManager::PassedAgeGateToProductPage() {
    Send("Passed_AgeGate_To_ProductPage", {});
}

void AnalyticManager::GuessResults(int correct, int failed, int maxCorrectInARow) {
    Send("Guess_Mode_Played", {{"Correct_Guess", std::to_string(correct)},
                               {"Failed_Guess", std::to_string(failed)},
                               {"Max_Correct_Guesses_In_A_Row", std::to_string(maxCorrectInARow)}});
}

void AnalyticManager::HotAndColdResults(int hotPressed, int coldPressed, bool ballFound) {
    Send("HotAndCold_Mode_Played", {{"Hot_Pressed", std::to_string(hotPressed)},
                                    {"Cold_Pressed", std::to_string(coldPressed)},
                                    {"Ball_Found", engine::BoolText(ballFound)}});
}

void AnalyticManager::FindTheBallResults(bool ballFound) {
    Send("FindTheBall_Mode_Played", {{"Ball_Found", engine::BoolText(ballFound)}});
}

}  // namespace Corvax::Core::Analytics
