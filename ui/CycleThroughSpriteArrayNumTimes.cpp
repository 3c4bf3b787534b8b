#include "ui/CycleThroughSpriteArrayNumTimes.h"

namespace kelvan {

void CycleThroughSpriteArrayNumTimes::OnEnable() {
    timesCycled_ = 0;
    SpriteAnimation::OnEnable();
}

}  // namespace kelvan
