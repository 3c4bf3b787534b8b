#include "games/HotAndColdControllerLights.h"

namespace kelvan {

LIGHT_COLOR HotAndColdBarColor(LIGHT_COLOR mode, bool leftColumn, int index, bool phase) {
    switch (mode) {
        case LIGHT_COLOR::GREEN: {
            const bool even = index % 2 == 0;
            return even == phase ? LIGHT_COLOR::GREEN : LIGHT_COLOR::OFF;
        }
        case LIGHT_COLOR::RED:
            return leftColumn ? LIGHT_COLOR::RED : LIGHT_COLOR::OFF;
        case LIGHT_COLOR::BLUE:
            return leftColumn ? LIGHT_COLOR::OFF : LIGHT_COLOR::BLUE;
        case LIGHT_COLOR::OFF:
            break;
    }
    return LIGHT_COLOR::OFF;
}

}  // namespace kelvan
