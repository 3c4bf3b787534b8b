#pragma once

#include "backends/common/MapSettingsStore.h"

namespace backends {

// A settings store that lives only in memory, for headless runs and tests; Save keeps nothing.
class MemorySettingsStore : public MapSettingsStore {
  public:
    bool Save() override;
};

}  // namespace backends
