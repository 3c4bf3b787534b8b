#pragma once

#include <chrono>
#include <string>

#include "backends/headless/RecordingBrowser.h"
#include "core/CorvaxApplication.h"
#include "core/DateTime.h"
#include "core/ServiceRegistry.h"
#include "core/ageverification/AgeVerifcationUIService.h"
#include "core/ageverification/UIAgeVerification.h"
#include "core/screens/CoreCanvases.h"
#include "core/wheel/UIParentalControlWheel.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/core/CoreTestSupport.h"

namespace core_testing {

inline Corvax::Core::DateTime At(int y, unsigned m, unsigned d, int hh = 0) {
    return *Corvax::Core::MakeDate(y, m, d) + std::chrono::hours{hh};
}

// The core application started on a fixed clock, with the core canvases and a browser that
// records what it is asked to open.
struct CoreScreensFixture {
    CoreScreensFixture() {
        browser = &core.engine.platform().Emplace<platform::Browser, backends::RecordingBrowser>();
        Corvax::Core::RegisterCoreCanvases(core.engine);
        Start();
    }
    // As at the app's start: the process-wide objects are made again from the stored settings.
    void Start() {
        app().SetClock([this] { return now; });
        app().Initialize();
    }
    void Restart() {
        if (auto* service = ageService()) service->Dismiss();
        core.engine.StepFrames(1);
        Corvax::Core::CorvaxApplication::DestroyInstance();
        Corvax::Core::ServiceRegistry::DestroyInstance();
        Start();
    }
    static Corvax::Core::CorvaxApplication& app() {
        return Corvax::Core::CorvaxApplication::instance();
    }
    static Corvax::Core::AgeVerification::AgeVerifcationUIService* ageService() {
        return dynamic_cast<Corvax::Core::AgeVerification::AgeVerifcationUIService*>(
            Corvax::Core::ServiceRegistry::instance()
                .GetService<Corvax::Core::AgeVerification::IAgeVerificationUIService>());
    }
    Corvax::Core::AgeVerification::UIAgeVerification& ShowAgeCheck(int minimumAge) {
        auto* service = ageService();
        service->SetMinimumAge(minimumAge);
        service->ShowUI(false);
        core.engine.StepFrames(2);
        return *service->view();
    }
    // Turns the wheels to the date and lets them come to rest, as a person would leave them.
    static void PickDate(Corvax::Core::AgeVerification::UIAgeVerification& view, int year,
                         unsigned month, unsigned day) {
        view.SetDate(At(year, month, day));
        view.uiWheelMonth->WheelStopped();
        view.uiWheelYear->WheelStopped();
    }
    bool DoneEnabled(const Corvax::Core::AgeVerification::UIAgeVerification& view) const {
        return view.buttonDone->IsInteractable();
    }

    CoreEngine core;
    backends::RecordingBrowser* browser = nullptr;
    Corvax::Core::DateTime now = At(2024, 3, 10, 10);
    engine::testing::UiDriver ui{core.engine};
    LogLines log;
};

}  // namespace core_testing
