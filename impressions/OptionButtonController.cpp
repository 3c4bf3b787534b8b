#include "impressions/OptionButtonController.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/Image.h"
#include "ui/GrowIntoPosition.h"

namespace kelvan {

void OptionButtonController::SetQuestionMarkSprite() {
    ShowIcon(questionMarkSprite, false);
}

void OptionButtonController::SetIconSprite(const std::string& sprite) {
    ShowIcon(sprite, true);
}

void OptionButtonController::ShowIcon(const std::string& sprite, bool replayGrow) {
    engine::Image* icon = iconImage.get();
    if (!icon) return;
    icon->sprite = sprite;
    icon->SetNativeSize();
    if (replayGrow) icon->gameObject().SetActive(false);
    icon->gameObject().SetActive(true);
}

void OptionButtonController::HideIconSprite() {
    if (engine::Image* icon = iconImage.get()) icon->gameObject().SetActive(false);
}

void OptionButtonController::ResetIconSprite() {
    engine::Image* icon = iconImage.get();
    if (!icon) return;
    icon->gameObject().SetActive(false);
    icon->rectTransform().localScale = {0, 0, 0};
}

void OptionButtonController::ShrinkIcon() {
    engine::Image* icon = iconImage.get();
    if (!icon) return;
    if (auto* grow = icon->GetComponent<GrowIntoPosition>()) grow->Shrink();
}

void OptionButtonController::SetDefaultBGSprite() {
    if (auto* background = GetComponent<engine::Image>()) background->sprite = defaultSprite;
}

void OptionButtonController::SetSelectedBGSprite() {
    if (auto* background = GetComponent<engine::Image>()) background->sprite = selectedSprite;
}

}  // namespace kelvan
