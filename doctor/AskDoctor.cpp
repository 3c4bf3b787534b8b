#include "doctor/AskDoctor.h"

#include <utility>

#include "doctor/LinkWitness.h"

namespace kelvan::doctor {

void AskDoctor(engine::Engine& engine, Answer answer) {
    auto* probe = engine.platform().Get<platform::ConnectionProbe>();
    // The story as it stood at the question: the facts may come back frames later.
    const LinkStory story = LinkWitness::Of(engine).story();
    auto diagnose = [story, answer = std::move(answer)](platform::ConnectionFacts facts) {
        answer(facts, Diagnose(facts, story));
    };
    if (probe)
        probe->Gather(diagnose);
    else
        diagnose({});
}

}  // namespace kelvan::doctor
