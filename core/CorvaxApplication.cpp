/*
 * Keeps the user's birthday and lock-out start in one in-memory record and writes the whole record
 * to the running engine's settings after each change. Initialize has to come first: it registers
 * two services and then loads the record. Until then the setters only log an error, and the
 * getters return fixed fallbacks. Ages and lock-outs both take the time from Now, so a clock given
 * to SetClock drives them together.
 */
#include "core/CorvaxApplication.h"

#include <cmath>
#include <string>
#include <utility>

#include "core/ServiceRegistry.h"
#include "core/ageverification/AgeVerifcationUIService.h"
#include "core/ageverification/IAgeVerificationUIService.h"
#include "core/analytics/IAnalyticsService.h"
#include "core/analytics/LocalyticService.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ValueText.h"

namespace Corvax::Core {

void CorvaxApplication::Initialize() {
    // A second pass would register the same ids again, and RegisterService throws std::logic_error
    // for an id already used.
    if (_hasInitilized) return;
    engine::Engine* current = engine::Engine::Current();
    if (!current) {
        engine::Debug::LogError(
            "CorvaxApplication::Initialize was called with no engine running: make the engine "
            "and give it a settings store first.");
        return;
    }
    // Asked first: a missing store is a wiring fault and must stop the start before any
    // service is registered.
    const platform::SettingsStore& settings = current->settings();
    engine::Debug::Log("Corvax application Initilize");
    ServiceRegistry::instance()
        .RegisterService<Analytics::IAnalyticsService, Analytics::LocalyticService>(
            std::string(Analytics::LocalyticService::ServiceId));
    ServiceRegistry::instance()
        .RegisterService<AgeVerification::IAgeVerificationUIService,
                         AgeVerification::AgeVerifcationUIService>(
            std::string(AgeVerification::AgeVerifcationUIService::ServiceId));
    // Registering makes each service at once, so a service constructor that asked for the age
    // would still get INVALID_AGE: the record and the flag come only after both registrations.
    _data.emplace(settings);
    _hasInitilized = true;
}

void CorvaxApplication::SetDateOfBirth(DateTime date) {
    CorvaxApplicationData* data = Data("SetDateOfBirth");
    if (!data) return;
    data->birthday = date;
    Save();
    // The record already holds the new date here, so a service that asks for the age while it
    // updates gets the new one.
    ServiceRegistry::instance().SignalSystemUsageStatusToServices();
    engine::Debug::Log("Setting dateOfBirth to " + FormatDateTime(date));
    engine::Debug::Log("Setting user age to " + std::to_string(YearOf(Now()) - YearOf(date)));
}

void CorvaxApplication::SetUserAge(int age) {
    // Widened to long long because subtracting an extreme negative age could overflow an int. In
    // 2024 an age of 20 gives 2004, stored as 1 January 2004; an age of 3000 gives -976 and is
    // refused.
    const long long birthYear = static_cast<long long>(YearOf(Now())) - age;
    const std::optional<DateTime> birthday = (birthYear >= 1 && birthYear <= 9999)
                                                 ? MakeDate(static_cast<int>(birthYear), 1, 1)
                                                 : std::nullopt;
    if (!birthday) {
        engine::Debug::LogError("SetUserAge: " + std::to_string(age) +
                                " is no age a date of birth can give; the age is unchanged.");
        return;
    }
    SetDateOfBirth(*birthday);
}

int CorvaxApplication::GetUserAge() {
    if (!_data || !_hasInitilized) return INVALID_AGE;
    // Year 1 is what a missing stored date loads as. This getter can therefore write:
    // SetUserAge(0) stores a birthday and signals the services before the age is returned.
    if (YearOf(_data->birthday) <= 1) SetUserAge(0);
    return YearOf(Now()) - YearOf(_data->birthday);
}

bool CorvaxApplication::IsMinAge() {
    // Before Initialize the age is -1, which is below MIN_AGE, so the answer is false.
    return GetUserAge() >= MIN_AGE;
}

DateTime CorvaxApplication::GetUserBirthDay() const {
    // Unlike GetUserAge, this leaves an unset birthday unset and returns the minimum date for it.
    return _data ? _data->birthday : MinDateTime();
}

void CorvaxApplication::SetLockOutTimer() {
    CorvaxApplicationData* data = Data("SetLockOutTimer");
    if (!data) return;
    data->lockoutStart = Now();
    Save();
    engine::Debug::Log("Setting lockoutStart to " + FormatDateTime(data->lockoutStart));
}

bool CorvaxApplication::IsLockedOut() {
    // Called for its check and error log alone; HoursSinceLockoutStart reads the record without
    // testing it.
    if (!Data("IsLockedOut")) return false;
    const double hours = HoursSinceLockoutStart();
    // With a start at 10:00, 15:30 gives 5.5 hours and is locked, while 16:00 gives exactly 6 and
    // is free.
    const bool lockedOut = hours < LOCKOUT_DURATION;
    engine::Debug::Log("Lockout:" + engine::NumberText(hours) +
                       "   b:" + engine::BoolText(lockedOut));
    return lockedOut;
}

int CorvaxApplication::GetLockoutTimeHours() {
    CorvaxApplicationData* data = Data("GetLockoutTimeHours");
    if (!data) return 100;
    engine::Debug::Log("Lockout:" + FormatDateTime(data->lockoutStart));
    const double hours = HoursSinceLockoutStart();
    // Dropping the fraction of the elapsed time rounds the remainder up: 2.5 hours gone gives 6 -
    // 2 = 4, and 5.9 gives 1, so a running lock-out never reports 0.
    if (hours < LOCKOUT_DURATION) return LOCKOUT_DURATION - static_cast<int>(std::trunc(hours));
    return 100;
}

void CorvaxApplication::ClearLockOut() {
    CorvaxApplicationData* data = Data("ClearLockOut");
    if (!data) return;
    // The minimum date stands for no lock-out: it lies so far back that the elapsed hours exceed
    // LOCKOUT_DURATION by millions.
    data->lockoutStart = MinDateTime();
    Save();
}

void CorvaxApplication::ClearAge() {
    CorvaxApplicationData* data = Data("ClearAge");
    if (!data) return;
    // Today's date, not the minimum one, keeps GetUserAge from treating the birthday as unset. The
    // services are not signalled here.
    data->birthday = Now();
    Save();
}

void CorvaxApplication::SetClock(std::function<DateTime()> clock) {
    // An empty function brings the local clock back, as Now tests for one.
    clock_ = std::move(clock);
}

DateTime CorvaxApplication::Now() const {
    return clock_ ? clock_() : LocalNow();
}

double CorvaxApplication::HoursSinceLockoutStart() const {
    return HoursBetween(_data->lockoutStart, Now());
}

CorvaxApplicationData* CorvaxApplication::Data(const char* operation) {
    if (_data && _hasInitilized) return &*_data;
    engine::Debug::LogError(std::string("CorvaxApplication::") + operation +
                            " was called before Initialize: call Initialize first.");
    return nullptr;
}

void CorvaxApplication::Save() {
    engine::Engine* current = engine::Engine::Current();
    // Without an engine the change stays in the in-memory record and only the write to the
    // settings is skipped.
    if (!current) {
        engine::Debug::LogError(
            "CorvaxApplication could not store the user's record: no engine is running.");
        return;
    }
    _data->Serialize(current->settings());
}

}  // namespace Corvax::Core
