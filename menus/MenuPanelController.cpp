#include "menus/MenuPanelController.h"

#include "engine/WeakObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "toylink/BLEManager.h"

namespace kelvan {

namespace {

struct ToyState {
    bool connected = false;
    bool docked = false;
};

ToyState ReadToyState() {
    const BLEManager* link = BLEManager::Instance();
    return link ? ToyState{link->IsConnectedToToy(), link->IsDocked()} : ToyState{};
}

}  // namespace

void MenuPanelController::SetImages(engine::Image* mainImage, engine::Image* bgImage,
                                    engine::Image* labelImage, engine::Text* labelText) {
    mainImage_ = engine::WeakRef(mainImage);
    bgImage_ = engine::WeakRef(bgImage);
    labelImage_ = engine::WeakRef(labelImage);
    labelText_ = engine::WeakRef(labelText);
}

void MenuPanelController::Start() {
    // The opposites of the current state, so that the first frame always sets the panel up.
    const ToyState toy = ReadToyState();
    lastBLEConnectedState = !toy.connected;
    lastBLEDockedState = !toy.docked;
}

void MenuPanelController::Update(float) {
    const ToyState toy = ReadToyState();
    if (toy.connected != lastBLEConnectedState)
        UpdatePanel();
    else if (toy.connected && disablePanelIfDocked && toy.docked != lastBLEDockedState)
        UpdatePanel();
    lastBLEConnectedState = toy.connected;
    lastBLEDockedState = toy.docked;
}

void MenuPanelController::UpdatePanel() {
    const ToyState toy = ReadToyState();
    engine::SetActive(notConnectedBadge, !toy.connected);
    engine::SetActive(dockedBadge, toy.connected && disablePanelIfDocked && toy.docked);
    if (!toy.connected || (disablePanelIfDocked && toy.docked))
        DisablePanel();
    else
        EnablePanel();
}

void MenuPanelController::EnablePanel() {
    Show(onImage, bgOnImage, ON_COLOR);
}

void MenuPanelController::DisablePanel() {
    Show(offImage, bgOffImage, TEXT_OFF_COLOR);
}

void MenuPanelController::Show(const std::string& sprite, const std::string& bgSprite,
                               engine::Color tint) {
    if (auto* image = mainImage_.get()) image->sprite = sprite;
    if (auto* image = bgImage_.get()) image->sprite = bgSprite;
    if (auto* image = labelImage_.get()) image->color = tint;
    if (auto* text = labelText_.get()) text->color = tint;
}

}  // namespace kelvan
