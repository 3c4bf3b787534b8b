#include "ui/MobilePlatformSelector.h"

#include "engine/GameObject.h"

namespace kelvan {

void MobilePlatformSelector::SetVersions(engine::GameObject* androidVersion,
                                         engine::GameObject* iOSVersion) {
    android_ = androidVersion ? androidVersion->weak() : engine::Weak<engine::GameObject>();
    iOS_ = iOSVersion ? iOSVersion->weak() : engine::Weak<engine::GameObject>();
}

void MobilePlatformSelector::OnEnable() {
    if (engine::GameObject* android = android_.get()) android->SetActive(true);
}

}  // namespace kelvan
