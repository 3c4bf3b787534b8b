/*
 * Puts the core screens up from a single call. Both entry points register the canvases and
 * initialize the application object before they ask for a service. ShowCoreServices registers the
 * services the registry lacks, while ShowAgeVerification only looks its service up and shows
 * nothing without it.
 */
#include "core/screens/CoreServices.h"

#include <string>

#include "core/CorvaxApplication.h"
#include "core/ServiceRegistry.h"
#include "core/ageverification/IAgeVerificationUIService.h"
#include "core/consumercare/ConsumerCareUIService.h"
#include "core/exceptions/ExceptionHandlingService.h"
#include "core/privacy/PrivacyUIService.h"
#include "core/screens/CoreCanvases.h"
#include "engine/Engine.h"

namespace Corvax::Core {

namespace {

// Returns what is registered under I, even if it is not a T, and registers a T only when there is
// nothing. The second lookup may still give null, so callers test the result.
template <typename I, typename T>
I* RegisteredService() {
    ServiceRegistry& registry = ServiceRegistry::instance();
    if (I* found = registry.GetService<I>()) return found;
    registry.RegisterService<I, T>(std::string(T::ServiceId));
    return registry.GetService<I>();
}

}  // namespace

void ShowCoreServices(engine::Engine& engine) {
    RegisterCoreCanvases(engine);
    CorvaxApplication::instance().Initialize();
    auto* care = RegisteredService<ConsumerCare::IConsumerCareUIService,
                                   ConsumerCare::ConsumerCareUIService>();
    auto* privacy = RegisteredService<Privacy::IPrivacyUIService, Privacy::PrivacyUIService>();
    // Mails only once its settings name a server; until then each exception logs why not.
    if (auto* reporter = RegisteredService<ExceptionHandling::IExceptionHandlingService,
                                           ExceptionHandling::ExceptionHandlingService>())
        reporter->Init(true);
    // Both screens stay up together; canvas orders 150 and 160 put privacy on top.
    if (care) care->ShowUI();
    if (privacy) privacy->ShowUI();
}

void ShowAgeVerification(engine::Engine& engine) {
    RegisterCoreCanvases(engine);
    CorvaxApplication::instance().Initialize();
    auto* ageCheck =
        ServiceRegistry::instance().GetService<AgeVerification::IAgeVerificationUIService>();
    if (!ageCheck) return;
    ageCheck->SetMinimumAge(Privacy::PrivacyUIService::POLICY_MINIMUM_AGE);
    ageCheck->ShowUI(false);
}

}  // namespace Corvax::Core
