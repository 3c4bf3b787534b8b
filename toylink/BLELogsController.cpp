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
    toyDataReceived_.Subscribe(BLEManager::Instance(), [this](const std::string&) { ShowLog(); });
}

void BLELogsController::OnDisable() {
    toyDataReceived_.Reset();
}

void BLELogsController::ShowLog() {
    const BLEManager* link = BLEManager::Instance();
    if (auto* text = logTextContent_.get(); text && link) text->text = link->LogString();
}

}  // namespace kelvan
