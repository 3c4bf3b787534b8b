#include "localization/LocalizeRichText_AddPrefix.h"

namespace kelvan {

void LocalizeRichText_AddPrefix::Start() {
    LocalizeRichText::Start();
    if (!richText) return;
    localizedText = prefix + localizedText + suffix;
    richText->text = localizedText;
    // The CJK font has no bold face; a material of its own draws it thicker.
    if (prefix.find("<b>") != std::string::npos &&
        richText->font.find("NotoSansCJK") != std::string::npos)
        ApplyMaterial(std::string(CJK_BOLD_MATERIAL));
}

}  // namespace kelvan
