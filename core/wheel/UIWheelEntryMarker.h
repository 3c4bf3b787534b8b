#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Weak.h"

namespace engine {
class Text;
}

namespace Corvax::Core::AgeVerification {

// One entry of a selection wheel: its label and its position on the wheel.
class UIWheelEntryMarker : public engine::Component {
  public:
    engine::Text* textEntry = nullptr;

    // Shows the entry and names the object after the index; without a label it only logs.
    void Init(const std::string& entry, int index);
    int index() const { return _index; }

  private:
    int _index = 0;
};

}  // namespace Corvax::Core::AgeVerification
