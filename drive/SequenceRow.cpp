#include "drive/SequenceRow.h"

#include "drive/BuddyControlController.h"
#include "drive/BuddyControlSequenceButtonController.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace kelvan {

namespace {
constexpr float kButtonWidth = 300.0f;
}  // namespace

engine::GameObject& BuildSequenceRow(engine::GameObject& content, const std::string& rowName,
                                     const std::string& buttonName, int rowIndex) {
    engine::Engine& engine = content.engine();
    auto& row = engine.CreateObject(rowName, &content);
    // Stretched across the content's width, hung from its top edge.
    auto& rect = row.rectTransform();
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.5f, 1};
    const float top = -(rowIndex * kSequenceRowPitch + kSequenceRowTopMargin);
    rect.anchoredPosition = {0, top};
    rect.sizeDelta = {0, kSequenceRowHeight};
    rect.localScale = {1, 1, 1};

    auto& buttonObject = engine.CreateObject(buttonName, &row);
    buttonObject.rectTransform().sizeDelta = {kButtonWidth, kSequenceRowHeight};
    auto& image = buttonObject.AddComponent<engine::Image>();
    image.sprite = std::string(BuddyControlController::SPRITE_FOLDER) + buttonName;
    image.preserveAspect = true;
    auto& button = buttonObject.AddComponent<engine::Button>();
    auto& sequenceButton = buttonObject.AddComponent<BuddyControlSequenceButtonController>();
    const engine::Weak<BuddyControlSequenceButtonController> handle(&sequenceButton,
                                                                    sequenceButton.lifeToken());
    (void)button.onClick.Subscribe([handle] {
        if (auto* b = handle.get()) b->OnSequenceButtonClicked();
    });
    return row;
}

}  // namespace kelvan
