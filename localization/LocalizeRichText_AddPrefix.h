#pragma once

#include <string>

#include "localization/LocalizeRichText.h"

namespace kelvan {

// A localized rich-text label shown between a fixed prefix and suffix (for example bold
// markup around the text).
class LocalizeRichText_AddPrefix : public LocalizeRichText {
  public:
    std::string prefix;
    std::string suffix;

    static constexpr std::string_view CJK_BOLD_MATERIAL = "Fonts/NotoSansCJK-Regular SDF GLOW BOLD";

  protected:
    void Start() override;
};

}  // namespace kelvan
