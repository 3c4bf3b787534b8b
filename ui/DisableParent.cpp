#include "ui/DisableParent.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace kelvan {

void DisableParent::DoDisableParent() {
    engine::GameObject* parent = gameObject().parent();
    if (!parent) {
        engine::Debug::LogWarning("DisableParent on '" + gameObject().Path() +
                                  "' has no parent to deactivate.");
        return;
    }
    parent->SetActive(false);
}

}  // namespace kelvan
