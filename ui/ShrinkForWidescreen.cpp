#include "ui/ShrinkForWidescreen.h"

#include "engine/RectTransform.h"
#include "ui/WidescreenLayout.h"

namespace kelvan {

void ShrinkForWidescreen::Start() {
    if (!WidescreenLayout::IsWidescreen(engine())) return;
    rectTransform().localScale = {resizeFactor, resizeFactor, resizeFactor};
}

}  // namespace kelvan
