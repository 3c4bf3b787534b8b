#include "localization/ShowStringKey.h"

#include "localization/LocalizeRichText.h"
#include "localization/RichTextLabel.h"

namespace kelvan {

void ShowStringKey(engine::GameObject* label, const std::string& key) {
    if (!label) return;
    if (auto* text = label->GetComponent<RichTextLabel>()) text->text = key;
    if (auto* localize = label->GetComponent<LocalizeRichText>()) {
        localize->stringID = key;
        localize->UpdateText();
    }
}

}  // namespace kelvan
