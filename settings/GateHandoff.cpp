#include "settings/GateHandoff.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "pairing/PairingSceneController.h"

namespace kelvan {

void OpenThroughParentalGate(engine::Engine& engine, std::string url) {
    // Looked for, never made: a pairing controller made here would have no popups. The first
    // one, which watches the toy, holds the gate.
    PairingSceneController* pairing = engine.FindObjectOfType<PairingSceneController>(true)
                                          ? PairingSceneController::Instance()
                                          : nullptr;
    engine::GameObject* gate = pairing ? pairing->parentalGatePopup.get() : nullptr;
    if (!gate) {
        engine::Debug::LogWarning("No parental gate to show; the link stays closed.");
        return;
    }
    pairing->SetURLToOpen(std::move(url));
    gate->SetActive(true);
}

}  // namespace kelvan
