#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Weak.h"

namespace engine {
class GameObject;
}

namespace kelvan {

// The connection doctor's popup: opened by the "Why?" control of the not-detected and
// disconnected popups, it gathers what the platform knows and says in a parent's words why
// the toy is not there and the one thing to do next.
class DoctorPopupController : public engine::Component {
  public:
    engine::Weak<engine::GameObject> popup;
    engine::Weak<engine::GameObject> whyText;
    engine::Weak<engine::GameObject> doText;

    void OnWhyButtonClicked();
    void OnDoctorOKButtonClicked();
    // The cause of the last answer, by name ("ToyNeverSeen"); empty before the first.
    const std::string& lastCause() const { return lastCause_; }

  private:
    std::string lastCause_;
    unsigned asked_ = 0;  // numbers each question, so a late answer to an older one is dropped
};

}  // namespace kelvan
