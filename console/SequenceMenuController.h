#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/TestSceneController.h"
#include "engine/Weak.h"
#include "protocol/BLECodes.h"
#include "toylink/LinkSubscription.h"

namespace engine {
class Text;
}

namespace kelvan {

// The sequence test scene: every high-level sequence by name with its two table durations,
// a page at a time; plays one, stops it, and when the toy reports its end shows the time it
// took next to the table's.
class SequenceMenuController : public TestSceneController {
  public:
    static constexpr int ROWS_PER_PAGE = 10;

    std::vector<engine::Weak<engine::Text>> rows;
    engine::Weak<engine::Text> pageText;
    engine::Weak<engine::Text> report;

    int page = 0;
    int PageCount() const;
    // The sequence a row of the current page shows, if any.
    std::optional<std::uint8_t> SequenceAt(int row) const;
    // A row's text: id, name, total and audio duration.
    static std::string RowText(std::uint8_t id);

    void OnSequenceRowClicked(int row);
    void OnPreviousPageButtonClicked();
    void OnNextPageButtonClicked();
    void OnStopButtonClicked();
    void OnSequenceEnded(BLECodes::SequenceType type, std::uint16_t id);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

  private:
    void ShowPage();
    void Report(const std::string& text);

    std::optional<std::uint8_t> playing_;
    double startedAt_ = 0.0;
    LinkSubscription<BLECodes::SequenceType, std::uint16_t> sequenceEnded_{
        &BLEManager::OnSequenceEnded};
};

}  // namespace kelvan
