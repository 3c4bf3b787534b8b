#include "ui/IgnoreAlphaOnButton.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"

namespace kelvan {

void IgnoreAlphaOnButton::Start() {
    auto* image = GetComponent<engine::Image>();
    if (!image) {
        engine::Debug::LogWarning("IgnoreAlphaOnButton on '" + gameObject().Path() +
                                  "' has no image to set.");
        return;
    }
    image->alphaHitTestMinimumThreshold = alphaThreshold;
}

}  // namespace kelvan
