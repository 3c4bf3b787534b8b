#include "ui/DisableAutomatically.h"

#include "engine/GameObject.h"

namespace kelvan {

namespace {

constexpr const char* kRoutine = "DisableLater";

}  // namespace

void DisableAutomatically::OnEnable() {
    StartRoutine(kRoutine, DisableLater());
}

void DisableAutomatically::OnDisable() {
    // Disabling the component alone leaves routines running; the countdown must not outlive it.
    StopRoutine(kRoutine);
}

engine::Routine DisableAutomatically::DisableLater() {
    co_await engine::Seconds{secondsBeforeAutomaticallyDisabling};
    gameObject().SetActive(false);
}

}  // namespace kelvan
