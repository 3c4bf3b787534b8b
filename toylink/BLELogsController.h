#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Weak.h"

namespace engine {
class Text;
}

namespace kelvan {

class BLEManager;

// The link log view: always shows the link's whole log, refreshed on every new line.
class BLELogsController : public engine::Component {
  public:
    void SetLogTextContent(engine::Text* text);

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void ShowLog();

    engine::Weak<engine::Text> logTextContent_;
    engine::SubscriptionId subscription_ = 0;
    engine::Weak<BLEManager>
        subscribedLink_;  // unsubscribed from the same link, even if another came up
};

}  // namespace kelvan
