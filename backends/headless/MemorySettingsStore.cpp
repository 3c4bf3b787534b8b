#include "backends/headless/MemorySettingsStore.h"

namespace backends {

// Nothing outlives the process, so there is nothing that could fail.
bool MemorySettingsStore::Save() {
    return true;
}

}  // namespace backends
