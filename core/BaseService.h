#pragma once

namespace Corvax::Core {

// Base of the plain services of the registry: they re-check their age lock when the user's
// usage status changes.
class BaseService {
  public:
    virtual ~BaseService() = default;

    virtual void UpdateUsageStatus() { CheckForAgeLock(); }
    // Decides _ageLocked; no age locks the base.
    virtual void CheckForAgeLock() { _ageLocked = false; }

    bool IsAgeLocked() const { return _ageLocked; }

  protected:
    bool _ageLocked = false;
};

}  // namespace Corvax::Core
