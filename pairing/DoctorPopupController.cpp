#include "pairing/DoctorPopupController.h"

#include "audio/PlayClip.h"
#include "doctor/Diagnosis.h"
#include "doctor/LinkWitness.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/WeakObject.h"
#include "localization/LocalizeRichText.h"
#include "platform/ConnectionFacts.h"

namespace kelvan {

void DoctorPopupController::Say(engine::Weak<engine::GameObject>& label, const std::string& key) {
    engine::GameObject* object = label.get();
    if (!object) return;
    if (auto* text = object->GetComponent<RichTextLabel>()) text->text = key;
    if (auto* localize = object->GetComponent<LocalizeRichText>()) {
        localize->stringID = key;
        localize->UpdateText();
    }
}

void DoctorPopupController::OnWhyButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    engine::SetActive(popup, true);
    Say(whyText, "DOCTOR_CHECKING");
    Say(doText, "DOCTOR_CHECKING_DO");
    auto* probe = engine().platform().Get<platform::ConnectionProbe>();
    const doctor::LinkStory story = doctor::LinkWitness::Of(engine()).story();
    const unsigned question = ++asked_;
    auto answer = [alive = weak(), this, story, question](platform::ConnectionFacts facts) {
        if (!alive || question != asked_) return;
        const doctor::Diagnosis d = doctor::Diagnose(facts, story);
        lastCause_ = doctor::CauseName(d.cause);
        engine::Debug::Log("ConnectionDoctor: " + lastCause_);
        Say(whyText, d.whyKey);
        Say(doText, d.doKey);
    };
    if (probe)
        probe->Gather(answer);
    else
        answer({});
}

void DoctorPopupController::OnDoctorOKButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    ++asked_;
    engine::SetActive(popup, false);
}

}  // namespace kelvan
