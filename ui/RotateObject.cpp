#include "ui/RotateObject.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/AudioOutput.h"
#include "ui/Timing.h"

namespace kelvan {

namespace {

constexpr float kTurnDegrees = -360.0f;  // negative about z: clockwise on screen

}  // namespace

void RotateObject::Start() {
    platform::AudioOutput* audio = engine().platform().Get<platform::AudioOutput>();
    const platform::AudioOutput::ClipId clip =
        audio && !audioClip.empty() ? audio->LoadClip(audioClip, audioClip) : 0;
    if (!clip) {
        engine::Debug::LogWarning("RotateObject on '" + gameObject().Path() + "' found no clip '" +
                                  audioClip + "' to time its turn by.");
        return;
    }
    rotationTime = static_cast<float>(audio->ClipLength(clip));
}

void RotateObject::StartRotation() {
    rotating_ = true;
    elapsed_ = 0.0f;
    rectTransform().localEulerAngles.z = 0.0f;
}

void RotateObject::Update(float deltaTime) {
    if (!rotating_) return;
    elapsed_ += deltaTime;
    float& z = rectTransform().localEulerAngles.z;
    if (HasReached(elapsed_, rotationTime)) {
        // A whole turn ends upright, where it began.
        z = 0.0f;
        rotating_ = false;
        return;
    }
    z = kTurnDegrees * elapsed_ / rotationTime;
}

}  // namespace kelvan
