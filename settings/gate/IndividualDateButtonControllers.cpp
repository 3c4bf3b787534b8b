/*
 * Turns a click on a drop-down row into a call on the gate above it. Start finds the gate and
 * keeps a weak handle; OnClicked checks that the row is in view, reads its number from the
 * object's name and hands it to Pass, which each subclass forwards to its own gate handler.
 */
#include "settings/gate/IndividualDateButtonControllers.h"

#include <charconv>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/WeakObject.h"
#include "engine/ui/ScrollRect.h"
#include "settings/gate/ParentalGateController.h"

namespace kelvan {

void IndividualGateRowController::Start() {
    // The row belongs to a gate; the nearest one above it is that gate.
    for (engine::GameObject* up = gameObject().parent(); up; up = up->parent())
        if (auto* gate = up->GetComponent<ParentalGateController>()) {
            gate_ = engine::WeakRef(gate);
            return;
        }
    if (engine::GameObject* popup = engine().Find("parentalGatePopup"))
        gate_ = engine::WeakRef(popup->GetComponent<ParentalGateController>());
}

void IndividualGateRowController::OnClicked() {
    // The handle is empty when Start found no gate or the gate is gone, so the search runs once
    // more.
    if (!gate_) Start();
    ParentalGateController* gate = gate_.get();
    if (!gate) return;
    // A row scrolled out of its list's window is not drawn, so it takes no choice either.
    for (engine::GameObject* up = gameObject().parent(); up; up = up->parent())
        if (up->GetComponent<engine::ScrollRect>()) {
            // The row's centre decides, so a partly hidden row still counts while its centre
            // shows.
            if (!up->ContainsScreenPoint(gameObject().ScreenCenter())) return;
            break;
        }
    const std::string& name = gameObject().name();
    int number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    // The whole name must be a number: "12a" yields 12 but stops before the end, and an empty name
    // yields an error.
    if (error != std::errc() || end != name.data() + name.size()) {
        engine::Debug::LogWarning("The gate row '" + name + "' is not named by a number");
        return;
    }
    Pass(*gate, number);
}

void IndividualMonthButtonController::Pass(ParentalGateController& gate, int number) {
    gate.OnIndivMonthClicked(number);
}

void IndividualDateButtonController::Pass(ParentalGateController& gate, int number) {
    gate.OnIndivDateClicked(number);
}

void IndividualYearButtonController::Pass(ParentalGateController& gate, int number) {
    gate.OnIndivYearClicked(number);
}

}  // namespace kelvan
