#include "toylink/ToyNotConnected.h"

#include "engine/Engine.h"

namespace kelvan {

void ToyNotConnected::OnOkButtonPressed() {
    engine().Destroy(gameObject());
}

}  // namespace kelvan
