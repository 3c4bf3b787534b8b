/*
 * Moves its object down on waking, by an amount proportional to the excess aspect ratio.
 */
#include "video/SkipButtonPosition.h"

#include "app/Constants.h"
#include "app/GameManager.h"
#include "engine/GameObject.h"

namespace kelvan {

void SkipButtonPosition::Awake() {
    const GameManager* game = GameManager::Instance();
    if (!game) return;
    const float aspect = game->GetAspectRatio();
    // At the default factor, an excess of 0.2 lowers it by 50 units.
    if (aspect > Constants::ULTRA_WIDESCREEN)
        rectTransform().anchoredPosition.y -=
            ultraWideScreenFactor * (aspect - Constants::ULTRA_WIDESCREEN);
}

}  // namespace kelvan
