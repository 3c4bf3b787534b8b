#pragma once

#include "engine/Component.h"
#include "engine/Weak.h"

namespace engine {
class GameObject;
}

namespace kelvan {

// Shows the variant of a scene piece made for the platform the app runs on; the app ships
// the Android variant.
class MobilePlatformSelector : public engine::Component {
  public:
    void SetVersions(engine::GameObject* androidVersion, engine::GameObject* iOSVersion);
    engine::GameObject* androidVersion() const { return android_.get(); }
    engine::GameObject* iOSVersion() const { return iOS_.get(); }

  protected:
    void OnEnable() override;

  private:
    engine::Weak<engine::GameObject> android_;
    engine::Weak<engine::GameObject> iOS_;
};

}  // namespace kelvan
