#include "drive/BuddyControlAspectRatioCompensation.h"

#include "app/GameManager.h"
#include "engine/GameObject.h"

namespace kelvan {

namespace {

float AspectRatio() {
    const GameManager* game = GameManager::Instance();
    return game ? game->GetAspectRatio()
                : BuddyControlAspectRatioCompensation::ASPECT_RATIO_REFERENCE;
}

}  // namespace

void BuddyControlAspectRatioCompensation::Awake() {
    offset = OffsetFor(AspectRatio(), ASPECT_RATIO_MULTIPLIER);
    // Objects here have no position apart from their anchored one.
    rectTransform().anchoredPosition.x += offset;
}

void BuddyControlAspectRatioCompensation_Hands::Awake() {
    offset = BuddyControlAspectRatioCompensation::OffsetFor(AspectRatio(), ASPECT_RATIO_MULTIPLIER);
    rectTransform().anchoredPosition.x += offset;
}

}  // namespace kelvan
