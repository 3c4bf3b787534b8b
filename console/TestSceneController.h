#pragma once

#include "engine/Component.h"

namespace kelvan {

// What the console's test scenes share: the back button and the device back key, both leading
// to the console a quarter second later.
class TestSceneController : public engine::Component {
  public:
    static constexpr float SEC_BEFORE_CONSOLE = 0.25f;

    virtual void OnBackButtonClicked();

  protected:
    void Update(float deltaTime) override;
    // Called when the scene is left, before the console loads.
    virtual void OnLeaving() {}

  private:
    bool leaving_ = false;
};

}  // namespace kelvan
