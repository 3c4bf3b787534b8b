/*
 * Puts an entry's text and index on its marker; without a label Init returns before storing
 * either, so index() keeps its former value.
 */
#include "core/wheel/UIWheelEntryMarker.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"

namespace Corvax::Core::AgeVerification {

void UIWheelEntryMarker::Init(const std::string& entry, int index) {
    if (!textEntry) {
        engine::Debug::LogError("Missing Text Object");
        return;
    }
    textEntry->text = entry;
    _index = index;
    gameObject().SetName(std::to_string(index));
}

}  // namespace Corvax::Core::AgeVerification
