#include "impressions/KelvaneBodyController.h"

#include "engine/GameObject.h"

namespace kelvan {

void KelvaneBodyController::ShowWheelImage() {
    ShowOnly(wheelImage);
}

void KelvaneBodyController::ShowCorrectImage() {
    ShowOnly(correctImage);
}

void KelvaneBodyController::ShowIncorrectImage() {
    ShowOnly(wrongImage);
}

void KelvaneBodyController::ShowQuestionMarkImage() {
    ShowOnly(questionMarkImage);
}

void KelvaneBodyController::ShowOnly(const engine::Weak<engine::GameObject>& shown) {
    // Hidden first, so the shown one is enabled last and its pop-up starts from its own scale.
    for (const auto* look : {&wheelImage, &wrongImage, &correctImage, &questionMarkImage})
        if (look != &shown)
            if (engine::GameObject* object = look->get()) object->SetActive(false);
    if (engine::GameObject* object = shown.get()) object->SetActive(true);
}

}  // namespace kelvan
