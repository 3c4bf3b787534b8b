#include "ui/MobilePlatformSelector.h"

#include "engine/WeakObject.h"

namespace kelvan {

void MobilePlatformSelector::SetVersions(engine::GameObject* androidVersion,
                                         engine::GameObject* iOSVersion) {
    android_ = engine::WeakRef(androidVersion);
    iOS_ = engine::WeakRef(iOSVersion);
}

void MobilePlatformSelector::OnEnable() {
    engine::SetActive(android_, true);
}

}  // namespace kelvan
