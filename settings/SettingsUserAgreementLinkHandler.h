#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/PointerHandlers.h"
#include "engine/Weak.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace kelvan {

// Handles presses on the links of the two-part user-agreement text: the online privacy
// document behind the parental gate, back to the top, and table-of-contents links ("N_select"),
// after which it scrolls the text, fast and then slowly, until anchor N reaches the reading line.
class SettingsUserAgreementLinkHandler : public engine::Component,
                                         public engine::PointerClickHandler {
  public:
    static constexpr int LAST_INDEX_PART_1 = 8;
    static constexpr std::string_view SELECT_SUFFIX = "_select";

    engine::Weak<engine::GameObject> panel;            // the scrolled content
    engine::Weak<engine::GameObject> collisionTarget;  // marks the reading line
    engine::Weak<engine::GameObject> textPart1Object, textPart2Object;
    float scrollSpeedFast = 40.0f;  // layout units per frame
    float scrollSpeedSlow = 12.0f;
    int distanceToTargetBeforeSlowSpeed = 2;  // anchors

    float scrollSpeed = 0.0f;
    std::string targetLinkID;
    int targetLinkInt = -1;
    bool isScrollingDown = false;
    int nearestIndex = -1;
    std::string nearestLink;
    int nearestLinkInt = -1;
    int collisionIndex = -1;
    bool isScrollingThroughPart1 = false;

    void OnPointerClick(const engine::PointerEventData& event) override;
    // Handles the link at that index of part 1 or 2.
    void ClickedLinkInPart(int linkIndex, int part);
    void ScrollToLink(const std::string& target);
    void StopScrolling() { isScrollingDown = false; }

  protected:
    void Awake() override;
    void Update(float deltaTime) override;

  private:
    void ResetScrollState();
    // The id and number of the part's link nearest the reading line; false when none is laid out.
    bool NearestLink(const engine::Weak<engine::Text>& part, std::string& id, int& number) const;
    void MovePanel();
    bool AtTheEnd() const;

    engine::Weak<engine::Text> part1_, part2_;
    engine::Vector2 collisionTargetPosition_;
};

}  // namespace kelvan
