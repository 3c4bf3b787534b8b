#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Weak.h"
#include "toylink/LinkSubscription.h"

namespace engine {
class Text;
}

namespace kelvan {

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
    LinkSubscription<const std::string&> toyDataReceived_{&BLEManager::OnToy2AppData};
};

}  // namespace kelvan
