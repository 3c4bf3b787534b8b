#pragma once

#include <functional>
#include <optional>

#include "core/CorvaxApplicationData.h"
#include "core/DateTime.h"
#include "core/utils/Singleton.h"

namespace Corvax::Core {

// The core library's application object: registers the services once and keeps the user's
// date of birth and age lock-out.
class CorvaxApplication : public Corvax::Utils::Singleton<CorvaxApplication> {
  public:
    static constexpr int LOCKOUT_DURATION = 6;  // hours
    static constexpr int MIN_AGE = 13;
    static constexpr int INVALID_AGE = -1;

    // Registers the services and loads the record from the current engine's settings; only
    // the first call does anything.
    void Initialize();
    bool IsInitilized() const { return _hasInitilized; }

    void SetDateOfBirth(DateTime date);
    void SetUserAge(int age);
    // This year minus the birth year (month and day do not count); INVALID_AGE before
    // Initialize. A birthday never set becomes 1 January of this year first.
    int GetUserAge();
    bool IsMinAge();
    DateTime GetUserBirthDay() const;

    void SetLockOutTimer();
    // True for LOCKOUT_DURATION hours from the lock-out's start, and while the clock is
    // earlier than the start.
    bool IsLockedOut();
    // The whole hours the lock-out still lasts, counted up (6 in its first hour), or 100 when
    // there is none.
    int GetLockoutTimeHours();
    void ClearLockOut();
    // Makes the birthday today, so the user's age becomes 0.
    void ClearAge();

    // Where "now" comes from: the local clock unless a test or a scenario sets another.
    void SetClock(std::function<DateTime()> clock);
    // Now, by that clock.
    DateTime Now() const;

  private:
    double HoursSinceLockoutStart() const;
    // The record, or nullptr with an error logged saying what to call first.
    CorvaxApplicationData* Data(const char* operation);
    void Save();

    std::optional<CorvaxApplicationData> _data;
    bool _hasInitilized = false;
    std::function<DateTime()> clock_;
};

}  // namespace Corvax::Core
