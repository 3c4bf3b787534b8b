#pragma once

#include "core/CorvaxApplication.h"
#include "core/ServiceRegistry.h"

namespace testsupport {

// The process-wide core objects go away around each test, so every test starts without them.
class CoreSingletonsReset {
  public:
    CoreSingletonsReset() { Reset(); }
    ~CoreSingletonsReset() { Reset(); }
    CoreSingletonsReset(const CoreSingletonsReset&) = delete;
    CoreSingletonsReset& operator=(const CoreSingletonsReset&) = delete;

  private:
    static void Reset() {
        Corvax::Core::CorvaxApplication::DestroyInstance();
        Corvax::Core::ServiceRegistry::DestroyInstance();
    }
};

}  // namespace testsupport
