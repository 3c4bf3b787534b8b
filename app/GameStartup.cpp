#include "app/GameStartup.h"

#include "core/CorvaxApplication.h"

namespace kelvan {

void GameStartup::Start() {
    Corvax::Core::CorvaxApplication::instance().Initialize();
}

}  // namespace kelvan
