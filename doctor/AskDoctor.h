#pragma once

#include <functional>

#include "doctor/Diagnosis.h"
#include "engine/Engine.h"
#include "platform/ConnectionFacts.h"

namespace kelvan::doctor {

// What a Doctor control hears back: the raw facts and what they mean.
using Answer = std::function<void(const platform::ConnectionFacts&, const Diagnosis&)>;

// Asks why the toy is not there: gathers the facts of the way to it (none on a platform that
// cannot) and diagnoses them with what the app saw of the link when asked.
void AskDoctor(engine::Engine& engine, Answer answer);

}  // namespace kelvan::doctor
