#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

Component::~Component() {
    if (!object_) return;
    Engine& e = object_->engine();
    e.scheduler_.StopAll(this);
    if (registryIndex_ < e.components_.size() && e.components_[registryIndex_] == this) {
        e.components_[registryIndex_] = nullptr;
        e.componentsDirty_ = true;
    }
}

Engine& Component::engine() const {
    return object_->engine();
}

RectTransform& Component::rectTransform() const {
    return object_->rectTransform();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (enabled)
        engine().Activate(*this);
    else
        engine().Deactivate(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyRequested_ && object_->activeInHierarchy();
}

RoutineId Component::StartRoutine(std::string_view name, Routine routine) {
    if (!object_->activeInHierarchy()) {
        Debug::LogError("Routine '" + std::string(name) +
                        "' couldn't be started because the game object '" + object_->name() +
                        "' is inactive!");
        return 0;
    }
    return engine().scheduler_.Start(this, name, std::move(routine));
}

void Component::StopRoutine(std::string_view name) {
    engine().scheduler_.Stop(this, name);
}

void Component::StopRoutine(RoutineId id) {
    engine().scheduler_.Stop(id);
}

void Component::StopAllRoutines() {
    engine().scheduler_.StopAll(this);
}

bool Component::IsRoutineRunning(std::string_view name) const {
    return engine().scheduler_.IsRunning(this, name);
}

}  // namespace engine
