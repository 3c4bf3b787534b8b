#include "ui/ChangeSprite.h"

namespace kelvan {

void ChangeSprite::StopAnimationReturnTo0() {
    Stop();
    Show(0);
}

}  // namespace kelvan
