#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Weak.h"

namespace kelvan {

class ParentalGateController;

// Base of the gate's drop-down rows: finds the gate when the row starts and, when the row is
// clicked, passes the row's name read as a number to the gate.
class IndividualGateRowController : public engine::Component {
  public:
    void OnClicked();

  protected:
    void Start() override;
    virtual void Pass(ParentalGateController& gate, int number) = 0;

  private:
    engine::Weak<ParentalGateController> gate_;
};

// A row of the month list.
class IndividualMonthButtonController : public IndividualGateRowController {
  protected:
    void Pass(ParentalGateController& gate, int number) override;
};

// A row of the day list.
class IndividualDateButtonController : public IndividualGateRowController {
  protected:
    void Pass(ParentalGateController& gate, int number) override;
};

// A row of the year list.
class IndividualYearButtonController : public IndividualGateRowController {
  protected:
    void Pass(ParentalGateController& gate, int number) override;
};

// Marks the settings scene's own gate window; it has no behaviour of its own.
class SettingsParentalGateController : public engine::Component {};

}  // namespace kelvan
