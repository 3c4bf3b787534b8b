#pragma once

#include <cstdint>

#include "console/TestSceneController.h"
#include "engine/Event.h"
#include "engine/Weak.h"

namespace engine {
class Text;
}

namespace kelvan {

// The PID test scene: asks the toy for the parameters of a controller index and sets new ones,
// showing what the toy reports back.
class PIDConfigController : public TestSceneController {
  public:
    static constexpr int INDEX_COUNT = 4;
    // Signed and 64 bits wide, so that negating it for the down buttons gives a real -10.
    static constexpr std::int64_t VALUE_STEP = 10;

    engine::Weak<engine::Text> indexText;
    engine::Weak<engine::Text> pText;
    engine::Weak<engine::Text> iText;
    engine::Weak<engine::Text> dText;
    engine::Weak<engine::Text> reportText;

    // Both index buttons wrap it within 0 to INDEX_COUNT - 1, and a reported index beyond that is
    // not taken over.
    int index = 0;
    std::uint32_t pValue = 0;
    std::uint32_t iValue = 0;
    std::uint32_t dValue = 0;

    void OnIndexDownButtonClicked();
    void OnIndexUpButtonClicked();
    void OnPDownButtonClicked() { Change(pValue, -VALUE_STEP); }
    void OnPUpButtonClicked() { Change(pValue, VALUE_STEP); }
    void OnIDownButtonClicked() { Change(iValue, -VALUE_STEP); }
    void OnIUpButtonClicked() { Change(iValue, VALUE_STEP); }
    void OnDDownButtonClicked() { Change(dValue, -VALUE_STEP); }
    void OnDUpButtonClicked() { Change(dValue, VALUE_STEP); }
    void OnRequestPIDButtonClicked();
    void OnSetPIDButtonClicked();
    void OnPIDParametersReceived(std::uint8_t index, std::uint32_t p, std::uint32_t i,
                                 std::uint32_t d);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

  private:
    // Takes the value by reference, so one method serves all three parameters.
    void Change(std::uint32_t& value, std::int64_t step);
    void Show();

    // Zero while not subscribed.
    engine::SubscriptionId pidSubscription_ = 0;
};

}  // namespace kelvan
