#include "toylink/BLELogsController.h"

#include "engine/WeakObject.h"
#include "engine/ui/Text.h"
#include "toylink/BLEManager.h"

namespace kelvan {

void BLELogsController::SetLogTextContent(engine::Text* text) {
    logTextContent_ = engine::WeakRef(text);
}

void BLELogsController::Start() {
    ShowLog();
}

void BLELogsController::OnEnable() {
    if (BLEManager* link = BLEManager::Instance()) {
        subscribedLink_ = engine::Weak<BLEManager>(link, link->lifeToken());
        subscription_ = link->OnToy2AppData.Subscribe([this](const std::string&) { ShowLog(); });
    }
}

void BLELogsController::OnDisable() {
    if (BLEManager* link = subscribedLink_.get()) link->OnToy2AppData.Unsubscribe(subscription_);
    subscribedLink_.reset();
    subscription_ = 0;
}

void BLELogsController::ShowLog() {
    const BLEManager* link = BLEManager::Instance();
    if (auto* text = logTextContent_.get(); text && link) text->text = link->LogString();
}

}  // namespace kelvan
