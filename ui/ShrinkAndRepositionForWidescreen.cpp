#include "ui/ShrinkAndRepositionForWidescreen.h"

#include "engine/RectTransform.h"
#include "ui/WidescreenLayout.h"

namespace kelvan {

void ShrinkAndRepositionForWidescreen::Start() {
    if (!WidescreenLayout::IsWidescreen(engine())) return;
    rectTransform().localScale = {resizeFactor, resizeFactor, resizeFactor};
    rectTransform().anchoredPosition = rectTransform().anchoredPosition * resizeFactor;
}

}  // namespace kelvan
