#include "pairing/DoctorPopupController.h"

#include "audio/PlayClip.h"
#include "doctor/AskDoctor.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/WeakObject.h"
#include "localization/ShowStringKey.h"

namespace kelvan {

void DoctorPopupController::OnWhyButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    engine::SetActive(popup, true);
    ShowStringKey(whyText.get(), "DOCTOR_CHECKING");
    ShowStringKey(doText.get(), "DOCTOR_CHECKING_DO");
    const unsigned question = ++asked_;
    doctor::AskDoctor(engine(), [alive = weak(), this, question](const platform::ConnectionFacts&,
                                                                 const doctor::Diagnosis& d) {
        if (!alive || question != asked_) return;
        lastCause_ = doctor::CauseName(d.cause);
        engine::Debug::Log("ConnectionDoctor: " + lastCause_);
        ShowStringKey(whyText.get(), d.whyKey);
        ShowStringKey(doText.get(), d.doKey);
    });
}

void DoctorPopupController::OnDoctorOKButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    ++asked_;
    engine::SetActive(popup, false);
}

}  // namespace kelvan
