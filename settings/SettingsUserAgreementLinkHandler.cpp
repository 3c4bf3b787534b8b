/*
 * Handles presses on the links of the user agreement, whose text is split into two parts. A link
 * opens the privacy document through the parental gate, jumps back to the top, or names a numbered
 * anchor to scroll to. For an anchor, ScrollToLink only sets the target and speed; Update then
 * moves the panel step by step until the link nearest the reading line is the target, or the
 * content ends. Anchors up to LAST_INDEX_PART_1 are looked for in part 1, higher ones in part 2.
 */
#include "settings/SettingsUserAgreementLinkHandler.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/GameManager.h"
#include "audio/PlayClip.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/WeakObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLinks.h"
#include "settings/GateHandoff.h"
#include "settings/LegalLinks.h"

namespace kelvan {

namespace {

// The id as a whole number, or -1.
int NumberOf(std::string_view id) {
    int value = 0;
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), value);
    // The whole id must be digits, with an optional minus sign: "12" gives 12, while "12a", an
    // empty id and a number too large for int give -1. "-5" comes through as -5, so callers that
    // need an anchor test for below zero.
    return error == std::errc() && end == id.data() + id.size() && !id.empty() ? value : -1;
}

// Null if the object is gone or has no Text.
engine::Text* TextOf(const engine::Weak<engine::GameObject>& object) {
    engine::GameObject* o = object.get();
    return o ? o->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

void SettingsUserAgreementLinkHandler::Awake() {
    part1_ = engine::WeakRef(TextOf(textPart1Object));
    part2_ = engine::WeakRef(TextOf(textPart2Object));
    // The reading line's screen position is taken once here, and NearestLink compares against this
    // stored value.
    if (const engine::GameObject* target = collisionTarget.get())
        collisionTargetPosition_ = target->ScreenCenter();
    engine::Debug::Log("collisionTargetPosition: (" + std::to_string(collisionTargetPosition_.x) +
                       ", " + std::to_string(collisionTargetPosition_.y) + ")");
    ResetScrollState();
}

// -1 stands for no link. Clearing isScrollingDown also ends a scroll in progress, because Update
// returns at once without it.
void SettingsUserAgreementLinkHandler::ResetScrollState() {
    nearestIndex = nearestLinkInt = collisionIndex = -1;
    isScrollingDown = false;
    scrollSpeed = scrollSpeedSlow;
}

void SettingsUserAgreementLinkHandler::OnPointerClick(const engine::PointerEventData& event) {
    // Part 2 is only tested when the press hit no link in part 1, so one press triggers at most
    // one link.
    if (const engine::Text* part = part1_.get()) {
        const int link = engine::FindIntersectingLink(*part, event.position);
        if (link >= 0) return ClickedLinkInPart(link, 1);
    }
    if (const engine::Text* part = part2_.get()) {
        const int link = engine::FindIntersectingLink(*part, event.position);
        if (link >= 0) return ClickedLinkInPart(link, 2);
    }
}

void SettingsUserAgreementLinkHandler::ClickedLinkInPart(int linkIndex, int part) {
    const engine::Text* label = part == 1 ? part1_.get() : part == 2 ? part2_.get() : nullptr;
    if (part != 1 && part != 2) {
        engine::Debug::LogError("ERROR: invalid part " + std::to_string(part) +
                                " in SettingsUserAgreementLinkHandler/ClickedLinkInPart");
        return;
    }
    if (!label) return;
    const std::string id = engine::LinkId(*label, linkIndex);
    // The sound comes before the id is examined, so a link that leads nowhere still clicks.
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    if (id == LegalLinks::PRIVACY_DOCUMENT) {
        GameManager* game = GameManager::Instance();
        const std::string base = engine().settings().GetString(LegalLinks::BASE_ADDRESS_SETTING);
        // Without a GameManager the address falls back to the "en-us" language code.
        const auto address = LegalLinks::Address(
            base, game ? game->GetWebsiteLanguageCode() : "en-us", LegalLinks::PRIVACY_DOCUMENT);
        OpenThroughParentalGate(engine(), address.value_or(std::string()));
        return;
    }
    if (id == LegalLinks::BACK_TO_TOP) {
        if (engine::GameObject* content = panel.get())
            content->rectTransform().anchoredPosition = {0, 0};
        // Without this reset, a scroll still running would carry the panel down again on the next
        // Update.
        ResetScrollState();
        return;
    }
    engine::Debug::Log("linkID: " + id);
    if (!id.ends_with(SELECT_SUFFIX)) {
        engine::Debug::LogWarning("SettingsUserAgreementLinkHandler: the link " + id +
                                  " leads nowhere");
        return;
    }
    // The target is the id without its suffix: "12" followed by SELECT_SUFFIX scrolls to the
    // anchor with the id "12".
    ScrollToLink(id.substr(0, id.size() - SELECT_SUFFIX.size()));
}

void SettingsUserAgreementLinkHandler::ScrollToLink(const std::string& target) {
    engine::Debug::Log("scrolling to link " + target);
    targetLinkInt = NumberOf(target);
    if (targetLinkInt < 0) {
        engine::Debug::LogWarning("SettingsUserAgreementLinkHandler: no anchor " + target);
        return;
    }
    isScrollingDown = true;
    targetLinkID = target;
    engine::Debug::Log("targetLinkInt: " + std::to_string(targetLinkInt));
    // Update reads this flag only for targets in part 2, where part 1 has to be passed first.
    isScrollingThroughPart1 = true;
    // The start speed depends on the anchor number alone. With a threshold of 3, anchor 12 starts
    // fast and anchor 2 starts slow.
    scrollSpeed =
        distanceToTargetBeforeSlowSpeed < targetLinkInt ? scrollSpeedFast : scrollSpeedSlow;
}

// Returns false and leaves id and number untouched when the part has no link boxes. Otherwise
// number is -1 if the nearest link's id is not a plain number, as with the links that end in
// SELECT_SUFFIX.
bool SettingsUserAgreementLinkHandler::NearestLink(const engine::Weak<engine::Text>& part,
                                                   std::string& id, int& number) const {
    const engine::Text* label = part.get();
    if (!label || label->linkBoxes.empty()) return false;
    float best = 0;
    int index = -1;
    for (const engine::TextLinkBox& box : label->linkBoxes) {
        const float distance = std::fabs(box.screenRect.Center().y - collisionTargetPosition_.y);
        // Only the vertical distance counts, and on a tie the earlier box wins. With the line at
        // 900, boxes centred at 880 and 950 are 20 and 50 away, so the first is chosen.
        if (index < 0 || distance < best) {
            best = distance;
            index = box.link;
        }
    }
    id = engine::LinkId(*label, index);
    number = NumberOf(id);
    return true;
}

void SettingsUserAgreementLinkHandler::MovePanel() {
    if (engine::GameObject* content = panel.get()) {
        auto& position = content->rectTransform().anchoredPosition;
        // Adds one step of scrollSpeed per call, whatever the frame time, and holds x at 0.
        position = {0, position.y + scrollSpeed};
    }
}

bool SettingsUserAgreementLinkHandler::AtTheEnd() const {
    const engine::GameObject* content = panel.get();
    const engine::GameObject* area = content ? content->parent() : nullptr;
    if (!area) return true;
    // Pixels on screen back to the area's own units, in which the content is placed.
    const float scale = std::max(1e-4f, std::fabs(area->LocalToScreen().d));
    // The largest useful y. A content of 6600 pixels in an area of 1320 at scale 2 leaves 5280 / 2
    // = 2640 units. Content shorter than the area gives a negative value, so the end is reached
    // from the start.
    const float room = (content->RectSize().y - area->RectSize().y) / scale;
    return content->rectTransform().anchoredPosition.y >= room;
}

void SettingsUserAgreementLinkHandler::Update(float) {
    if (!isScrollingDown) return;
    // Text never laid out (nothing draws it) or the end reached: there is nothing to look for.
    if (AtTheEnd()) {
        StopScrolling();
        return;
    }
    std::string id;
    int n = -1;
    if (targetLinkInt <= LAST_INDEX_PART_1) {
        // A part scrolled out of view is not laid out; it has no links to go by until it shows.
        if (!NearestLink(part1_, id, n)) return MovePanel();
        nearestLink = id;
        nearestLinkInt = n;
        // Slows down close to the target: with a threshold of 3 and target 12, link 8 changes
        // nothing and link 9 switches to slow. -1 is excluded because it says nothing about the
        // distance.
        if (n != -1 && distanceToTargetBeforeSlowSpeed >= targetLinkInt - n)
            scrollSpeed = scrollSpeedSlow;
        MovePanel();
        // The search is repeated after the move. It compares the id text, so the link that was
        // pressed, which still has its suffix, does not count as the target.
        if (NearestLink(part1_, id, n) && id == targetLinkID) StopScrolling();
        return;
    }
    if (isScrollingThroughPart1) {
        if (!NearestLink(part1_, id, n)) {
            isScrollingThroughPart1 = false;
            return MovePanel();
        }
        nearestLink = id;
        nearestLinkInt = n;
        // The part 1 stage ends a few anchors early: with a last index of 20 and a threshold of 3,
        // it is over at link 17. From the next Update on, part 2 is searched.
        if (n >= LAST_INDEX_PART_1 - distanceToTargetBeforeSlowSpeed) {
            isScrollingThroughPart1 = false;
            scrollSpeed = scrollSpeedFast;
        }
        MovePanel();
        return;
    }
    if (!NearestLink(part2_, id, n)) return MovePanel();
    nearestLink = id;
    nearestLinkInt = n;
    if (n != -1 && distanceToTargetBeforeSlowSpeed >= targetLinkInt - n)
        scrollSpeed = scrollSpeedSlow;
    if (n == targetLinkInt) {
        // The first anchor of part 2 gets an exact position, derived from the height of part 1.
        // With a height of 4000 and a speed of 4, y becomes 3996.
        if (targetLinkInt == LAST_INDEX_PART_1 + 1)
            if (engine::GameObject* content = panel.get())
                if (const engine::GameObject* part1 = textPart1Object.get())
                    content->rectTransform().anchoredPosition = {
                        0, part1->rectTransform().sizeDelta.y - scrollSpeed};
        StopScrolling();
        return;
    }
    MovePanel();
}

}  // namespace kelvan
