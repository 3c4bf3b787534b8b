#pragma once

#include <array>
#include <cstdint>

#include "engine/Component.h"
#include "engine/Weak.h"
#include "toylink/LinkSubscription.h"

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

namespace kelvan {

// The squeaky-wheel meter: shows the toy's squeak level and an oil can that refills over
// 30 minutes; a full can repairs one level, which makes the toy stretch.
class SqueakMeterController : public engine::Component {
  public:
    enum class OilCanState { Idle = 0, Fill = 1, EnableButton = 2, Disable = 3 };

    static constexpr float PIXELS_PER_FILL_SLOT = 52.0f;
    static constexpr float SQUEAKY_LEVEL_INTERVAL = 5.0f;
    static constexpr double MAX_FILL_MINUTES = 30.0;
    // The stretch sequence for each squeak level 0-5.
    static constexpr std::array<std::uint8_t, 6> stretchSfx{188, 188, 189, 191, 192, 192};

    engine::Weak<engine::GameObject> fillRectTranform;
    engine::Weak<engine::Image> fillButton;
    engine::Weak<engine::Button> squeakyButton;

    float squeakyLevelTimer = 0.0f;
    OilCanState oilCanState = OilCanState::Idle;

    std::uint8_t GetSqueakLevel() const { return squeakyLevel; }
    void OnRepairButtonPressed();
    void OnMeterButtonPressed();
    void OnSetSqueakyLevelButtonPressed();
    void OnSqueakLevelReceived(std::uint8_t level);

    // How full the oil can is by now: the part of 30 minutes since the last repair, at most 1.
    float FillAmount() const;
    // The stretch sequence for a level; past the table's end, the last level's.
    static std::uint8_t StretchFor(std::uint8_t level);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update(float deltaTime) override;

  private:
    engine::Routine Stretch();
    void SetRepairInteractable(bool interactable);
    void SetFill(float amount);

    std::uint8_t squeakyLevel = 0;
    LinkSubscription<std::uint8_t> squeakLevelReceived_{&BLEManager::OnSqueakLevelReceived};
};

}  // namespace kelvan
